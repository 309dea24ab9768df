// SPDX-License-Identifier: MIT
#include "presentation/reelwindowitem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

// Presents an off-screen picture as a scene item. Others draw into that image and report the
// touched part through changed(), which schedules a repaint; paint() then copies just the exposed
// part to the screen.
ReelWindowItem::ReelWindowItem(const QSize &size, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_image(size, QImage::Format_RGB32)
{
    m_image.fill(BackColour);
    setFlag(ItemUsesExtendedStyleOption); // paint() gets the exposed rect, so a step redraws one reel
}

void ReelWindowItem::changed(const QRect &rect)
{
    update(QRectF(rect));
}

void ReelWindowItem::clear()
{
    m_image.fill(BackColour);
    update();
}

void ReelWindowItem::setFastScaling(bool fast)
{
    if (fast == m_fastScaling)
        return;
    m_fastScaling = fast;
    // Leaving fast mode repaints everything, to replace what was drawn roughly; entering it can
    // wait for the next change.
    if (!fast)
        update();
}

QRectF ReelWindowItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_image.size());
}

void ReelWindowItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // Rounds outwards to whole pixels, then clips to the image so that the copy never reads beyond
    // it.
    const QRect exposed = option->exposedRect.toAlignedRect() & m_image.rect();
    if (exposed.isEmpty())
        return;
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    if (m_fastScaling)
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(exposed, m_image, exposed);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
