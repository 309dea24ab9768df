// SPDX-License-Identifier: MIT
#include "presentation/winlinestrokes.h"

#include <QImage>
#include <QPainter>

// Draws win lines straight into a shared image and remembers which are shown. Drawing and erasing
// both go through stroke(), in the line's colour or in the background grey, and it reports the
// touched rectangle to the changed callback. The image is held by reference and must outlive this
// object.
WinLineStrokes::WinLineStrokes(QImage &target, std::function<void(const QRect &)> changed)
    : m_target(target)
    , m_changed(std::move(changed))
{
}

QLineF WinLineStrokes::shape(qint16 line)
{
    // Each line is one segment; the gold half's strokes end at x 357, the silver half's start
    // at 369, so strokes of the two halves never touch.
    static const QLineF shapes[11] = {
        {},
        {55, 191, 357, 191},
        {55, 64, 357, 64},
        {55, 320, 357, 320},
        {70, 78, 353, 305},
        {70, 305, 353, 78},
        {369, 191, 660, 191},
        {369, 64, 660, 64},
        {369, 320, 660, 320},
        {375, 78, 648, 305},
        {375, 305, 648, 78},
    };
    if (line < 1 || line > 10)
        return {};
    return shapes[line];
}

quint32 WinLineStrokes::winLineColour(qint16 line)
{
    if (line == 8)
        return 0x00ED6200; // blue, like its marker
    if (line >= 1 && line <= 10)
        return 0x0003FF46; // green
    return 0;
}

QRgb WinLineStrokes::toRgb(quint32 c)
{
    // Swaps the byte order: 0x00ED6200 gives red 0x00, green 0x62 and blue 0xED.
    return qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

void WinLineStrokes::stroke(qint16 line, QRgb colour)
{
    const QLineF segment = shape(line);
    if (segment.isNull())
        return;
    {
        // The inner block ends the painter before the callback runs, so the image is no longer
        // being painted on when it is read.
        QPainter painter(&m_target);
        painter.setPen(QPen(QColor::fromRgb(colour), PenWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(segment);
    }
    if (m_changed) {
        const int m = PenWidth;
        m_changed(QRectF(segment.p1(), segment.p2()).normalized().toAlignedRect().adjusted(-m, -m, m, m));
    }
}

void WinLineStrokes::drawWinLine(qint16 line)
{
    if (line < 1 || line > 10)
        return;
    stroke(line, toRgb(winLineColour(line)));
    m_shown[line] = true;
}

void WinLineStrokes::eraseWinLine(qint16 line)
{
    if (line < 1 || line > 10)
        return;
    // Cleared before the handler is called, so isShown() already answers false there.
    m_shown[line] = false;
    if (m_erased)
        m_erased(line);
    stroke(line, BackColour);
}

void WinLineStrokes::eraseAllWinLines()
{
    for (qint16 line = 1; line <= 10; ++line)
        if (m_shown[line])
            eraseWinLine(line);
}

void WinLineStrokes::redrawWinLines()
{
    for (qint16 line = 1; line <= 10; ++line)
        if (m_shown[line])
            drawWinLine(line);
}
