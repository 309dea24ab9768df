// SPDX-License-Identifier: MIT
// Places on the small dialog windows are given in twips, fifteen to a pixel.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>

namespace DialogLayout {

constexpr int pixels(int twips)
{
    return (twips + 7) / 15;
}

inline QRect twipRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// The dialogs' sans-serif face at a point size, as pixels at 96 dpi.
inline QFont dialogFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 4.0 / 3.0));
    font.setBold(bold);
    return font;
}

// Shows a window of the game's own in front of the others, with the keyboard in it.
inline void bringUp(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace DialogLayout
