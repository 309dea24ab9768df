// SPDX-License-Identifier: MIT
// The reel window: the logical picture the reels and win lines draw on, and its rendition at
// the screen's own pixels, painted at most once per refresh of the screen.
#pragma once

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QTimer>

#include <array>
#include <functional>

class Reels;
class WinLineStrokes;

class ReelWindowItem : public QGraphicsItem
{
public:
    static constexpr QRgb BackColour = 0xff404040;
    static constexpr int ReelCount = 5;

    // Reel 1..5's picture of a symbol at a size in device pixels.
    using SymbolSource = std::function<QImage(int reel, qint16 symbol, const QSize &device)>;

    explicit ReelWindowItem(const QSize &size, QGraphicsItem *parent = nullptr);

    // The logical picture: the reels' block copies and the strokes land here, pixel for pixel.
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    void clear();

    // With reels, the screen shows their window strips drawn from device-size pictures, and
    // the shown win lines as strokes; without, the logical picture scaled.
    void setReels(const Reels *reels, SymbolSource source);
    void setWinLines(const WinLineStrokes *lines);
    // A stroke painted out in the window's ground stays on the reels until they scroll it away
    // or are repainted, as on the logical picture.
    void strokeErased(qint16 line);
    void reelsRepainted();

    // Asks for this part of the window to be drawn again. Requests are gathered and handed
    // to the view at most once per refresh of the screen the window is on.
    void changed(const QRect &rect);
    QList<QRect> pendingChanges() const { return m_pending; }
    void flushChanges();
    // Paints per second at most: the screen's refresh rate, 60 when it is not known.
    qreal refreshRate() const;

    // The window as the screen shows it at a scale of the logical picture.
    QImage rendition(qreal scale) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Residue
    {
        qint16 line = 0;
        std::array<quint32, ReelCount + 1> scrolls {};
    };
    void paintDevice(QPainter &painter, const QRectF &exposed) const;
    const QImage &symbolPicture(int reel, qint16 symbol, const QSize &size) const;
    void dropScrolledResidue();

    QImage m_image;
    const Reels *m_reels = nullptr;
    const WinLineStrokes *m_winLines = nullptr;
    SymbolSource m_source;
    QList<Residue> m_residue;
    // Device pictures by reel and symbol, for the size last asked for.
    mutable std::array<std::array<QImage, 7>, ReelCount + 1> m_symbols;
    QList<QRect> m_pending;
    QTimer m_frame;
    QElapsedTimer m_sinceFlush;
};
