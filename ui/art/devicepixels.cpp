// SPDX-License-Identifier: MIT
#include "ui/art/devicepixels.h"
#include "ui/art/trimmedimage.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
// A painter whose transform leads straight to device pixels, put back when it goes.
class DeviceSpace
{
public:
    explicit DeviceSpace(QPainter &painter)
        : m_painter(painter)
        , m_saved(painter.worldTransform())
    {
        // Qt applies the device pixel ratio beneath the world transform, so scaling by its inverse
        // cancels it: at ratio 2, x = 300 becomes 150 and lands on pixel 300.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
        painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    }
    ~DeviceSpace() { m_painter.setWorldTransform(m_saved); }

private:
    QPainter &m_painter;
    QTransform m_saved;
};
} // namespace

namespace DevicePixels {

QRect map(const QPainter &painter, const QRectF &logical)
{
    const QTransform t = painter.deviceTransform();
    // Transform types are ordered, so anything above TxScale rotates, shears or projects; mirrored
    // and zero scales are refused too.
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return {};
    const QRectF r = t.mapRect(logical);
    // Edges are rounded, not sizes: at scale 1.5, spans 0..5 and 5..10 share the edge 7.5, rounded
    // to 8, and become 8 and 7 pixels wide.
    const QPoint topLeft(int(std::lround(r.left())), int(std::lround(r.top())));
    const QPoint bottomRight(int(std::lround(r.right())), int(std::lround(r.bottom())));
    // QRect's corners are inclusive, hence the step back by one; a rectangle whose edges round
    // together comes out empty.
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

void draw(QPainter &painter, const QPoint &device, const QPixmap &picture)
{
    const DeviceSpace space(painter);
    painter.drawPixmap(device, picture);
}

void draw(QPainter &painter, const QPoint &device, const QImage &picture, const QRect &source)
{
    const DeviceSpace space(painter);
    painter.drawImage(device, picture, source);
}

void draw(QPainter &painter, const QPoint &device, const TrimmedImage &picture, const QRect &source)
{
    const DeviceSpace space(painter);
    // Leads from the picture's coordinates to the device's.
    const QPoint shift = device - source.topLeft();
    const QRect target = source.translated(shift);
    const QRect art = (picture.insetRect() & source).translated(shift);
    if (art.isEmpty()) {
        painter.fillRect(target, picture.ground);
        return;
    }
    // The ground above and below the inset pixels, then beside them.
    const QRect bands[] = {
        QRect(QPoint(target.left(), target.top()), QPoint(target.right(), art.top() - 1)),
        QRect(QPoint(target.left(), art.bottom() + 1), QPoint(target.right(), target.bottom())),
        QRect(QPoint(target.left(), art.top()), QPoint(art.left() - 1, art.bottom())),
        QRect(QPoint(art.right() + 1, art.top()), QPoint(target.right(), art.bottom())),
    };
    // Where the art reaches the target's edge, the band there has no width or height and is
    // skipped.
    for (const QRect &band : bands)
        if (band.isValid())
            painter.fillRect(band, picture.ground);
    // Undoing the shift gives picture coordinates, and taking off insetAt gives the inset's own.
    painter.drawImage(art.topLeft(), picture.inset, art.translated(-shift - picture.insetAt));
}

void clip(QPainter &painter, const QRect &device)
{
    const DeviceSpace space(painter);
    // The clip stays on the same device pixels after the painter's transform is put back.
    painter.setClipRect(device, Qt::IntersectClip);
}

} // namespace DevicePixels
