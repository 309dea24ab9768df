// SPDX-License-Identifier: MIT
#include "ui/screens/winlinestrokes.h"

#include "rules/paylines.h"

// Keeps a shown flag for each of ten win lines and reports the rectangle to redraw whenever one is
// drawn or erased; the painting is left to whoever reads the flags. Line numbers run from 1, the
// flags from 0.
WinLineStrokes::WinLineStrokes(std::function<void(const QRect &)> changed)
    : m_changed(std::move(changed))
{
}

QLineF WinLineStrokes::shape(int line)
{
    return PayLines::line(line).stroke;
}

QRect WinLineStrokes::area(int line)
{
    const QLineF segment = shape(line);
    if (segment.isNull())
        return {};
    // A full pen width on each side covers the stroke's thickness and round ends; normalizing
    // first handles strokes that run upwards.
    const int m = PenWidth;
    return QRectF(segment.p1(), segment.p2()).normalized().toAlignedRect().adjusted(-m, -m, m, m);
}

QRgb WinLineStrokes::colour(int line)
{
    if (line < 1 || line > 10)
        return 0;
    return PayLines::line(line).richBars ? qRgb(0x00, 0x62, 0xed) : qRgb(0x46, 0xff, 0x03);
}

void WinLineStrokes::drawWinLine(int line)
{
    if (line < 1 || line > 10)
        return;
    m_shown[std::size_t(line - 1)] = true;
    if (m_changed)
        m_changed(area(line));
}

void WinLineStrokes::eraseWinLine(int line)
{
    if (line < 1 || line > 10)
        return;
    // Cleared before the callbacks, so a repaint they trigger no longer finds the stroke shown.
    m_shown[std::size_t(line - 1)] = false;
    if (m_erased)
        m_erased(line);
    if (m_changed)
        m_changed(area(line));
}

void WinLineStrokes::eraseAllWinLines()
{
    for (int line = 1; line <= 10; ++line)
        if (isShown(line))
            eraseWinLine(line);
}
