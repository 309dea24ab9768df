// SPDX-License-Identifier: MIT
// Drawing at the screen's own pixels: where a logical rectangle lands on the device, and
// pictures put there one device pixel for one picture pixel.
#pragma once

#include <QRect>

class QImage;
class QPainter;
class QPixmap;
struct TrimmedImage;

namespace DevicePixels {

// The device rectangle a logical rectangle covers under the painter's transform (the view's
// scale and the device pixel ratio included), with each edge rounded to the nearest pixel
// line, so that neighbouring rectangles meet without gap or overlap. Null when the transform
// turns or shears: then there is no such rectangle.
QRect map(const QPainter &painter, const QRectF &logical);

// Draws a picture whose pixels are device pixels with its top-left at a device point: a plain
// copy, never scaled or filtered.
void draw(QPainter &painter, const QPoint &device, const QPixmap &picture);
void draw(QPainter &painter, const QPoint &device, const QImage &picture, const QRect &source);
// The part `source` of a trimmed picture: its ground filled where the part has no inset pixels,
// each device pixel painted once.
void draw(QPainter &painter, const QPoint &device, const TrimmedImage &picture, const QRect &source);

// Narrows the painter's clip to a device rectangle. A clip of several rectangles (a frame of
// a few changed places) narrowed to one of them is a plain rectangle again, and only within a
// plain rectangle are pictures drawn as straight block copies.
void clip(QPainter &painter, const QRect &device);

} // namespace DevicePixels
