// SPDX-License-Identifier: MIT
// Full screen or a resizable window for the stage, with or without a window manager.
#pragma once

#include <QObject>
#include <QRect>

class StageView;

class WindowMode : public QObject
{
    Q_OBJECT
public:
    // A first window takes about this share of the screen's width and height.
    static constexpr double FirstWindowShare = 0.8;

    explicit WindowMode(StageView &view, QObject *parent = nullptr);
    ~WindowMode() override;

    // Shows the view for the first time: over the whole screen, or as a window with this
    // geometry (empty, or off every screen: a first window centred on the screen).
    void show(bool fullScreen, const QRect &windowGeometry);

    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!m_fullScreen); }
    // Where the window stands, or will stand, when not full screen.
    QRect windowGeometry() const { return m_windowGeometry; }

    // The smallest window: the stage at its own scale, where its smallest texts (the
    // scorecard's pays, the session line) are drawn at the size they were made for and the
    // game's windows, never drawn smaller, still fit over it. On a screen too small for that
    // it is no larger than a first window, so a window still is one.
    static QSize minimumSize(const QSize &logicalScreen, const QRect &screen);

    // The geometry a window takes on a screen of this size: the one asked for if it fits on
    // the screen, moved and shrunk onto it if it does not, and the first window otherwise;
    // never below `minimum`.
    static QRect placeWindow(const QRect &wanted, const QRect &screen, const QSize &minimum);

signals:
    // Full screen was switched on or off, or the window was moved or resized.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect screenArea(bool available) const;

    StageView &m_view;
    bool m_fullScreen = true;
    bool m_shown = false;
    QRect m_windowGeometry;
};
