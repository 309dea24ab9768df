// SPDX-License-Identifier: MIT
// The reel window: an image the reels and win lines draw on, shown on the main screen.
#pragma once

#include <QGraphicsItem>
#include <QImage>

class ReelWindowItem : public QGraphicsItem
{
public:
    static constexpr QRgb BackColour = 0xff404040;

    explicit ReelWindowItem(const QSize &size, QGraphicsItem *parent = nullptr);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    // Asks the view to redraw only this part of the window.
    void changed(const QRect &rect);
    void clear();
    // While the reels spin, scaling to the screen skips smoothing: the pixels change every 10 ms
    // and smoothing them all costs more than anything else a step does. At rest the window is
    // drawn smoothly again.
    void setFastScaling(bool fast);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage m_image;
    bool m_fastScaling = false;
};
