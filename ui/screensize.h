// SPDX-License-Identifier: MIT
// The game's screen size. There is no real display mode switch: the game's logical screen is
// scaled onto the desktop, so a crash can never leave the desktop at 800 x 600.
#pragma once

#include <QtGlobal>

class StageView;

class ScreenSize
{
public:
    explicit ScreenSize(StageView *view = nullptr)
        : m_view(view)
    {
    }

    // Remembers the desktop's size.
    void saveDesktopSize();
    // Presents a logical screen of this size, scaled to fill the desktop.
    void setLogicalSize(qint32 width, qint32 height);

    qint32 savedWidth() const { return m_savedWidth; }
    qint32 savedHeight() const { return m_savedHeight; }
    // The logical screen the layout reads.
    qint32 screenWidth() const { return m_width; }
    qint32 screenHeight() const { return m_height; }

private:
    StageView *m_view;
    qint32 m_savedWidth = 800;
    qint32 m_savedHeight = 600;
    qint32 m_width = 800;
    qint32 m_height = 600;
};
