// SPDX-License-Identifier: MIT
// A picture that is one plain colour outside a rectangle, held as that colour and the pixels
// of the rectangle alone: a symbol's margins of bare backdrop take no memory.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

struct TrimmedImage
{
    QSize size;    // the whole picture's
    QColor ground; // every pixel outside the inset
    QImage inset;  // the pixels of insetRect(); null when the whole picture is ground
    QPoint insetAt;

    // The picture held as the ground and the smallest rectangle of pixels that differ from it.
    static TrimmedImage trim(const QImage &whole, const QColor &ground);

    bool isNull() const { return size.isEmpty(); }
    QRect insetRect() const { return QRect(insetAt, inset.size()); }
    // The whole picture again, Format_RGB32.
    QImage toImage() const;
};
