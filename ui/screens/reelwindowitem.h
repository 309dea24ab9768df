// SPDX-License-Identifier: MIT
// The reel window: the reels' window strips drawn from symbol pictures at the screen's own
// pixels, with the win strokes over them, painted at most once per refresh of the screen.
#pragma once

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QTimer>

#include "ui/art/trimmedimage.h"
#include "ui/screens/reelspin.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

class WinLineStrokes;

class ReelWindowItem : public QGraphicsItem
{
public:
    static constexpr int ReelCount = 5;
    // The window's logical layout: a symbol picture is 128 pixels square, four strip rows of
    // 32, and the reels stand 150 pixels apart.
    static constexpr int SymbolSize = 128;
    static constexpr int StripHeight = SymbolSize / ReelSpin::StripsPerSymbol;
    static constexpr QSize LogicalSize {728, 384};

    // Reel 1..5's column in the window, in logical pixels.
    static QRect column(int reel);

    // Reel 1..5's picture of a symbol at a size in device pixels: one picture, or two of that
    // size shown side by side, the left one's columns before `split` and the right one's from it.
    struct SymbolPicture
    {
        SymbolPicture() = default;
        SymbolPicture(TrimmedImage whole)
            : left(std::move(whole))
        {
        }
        SymbolPicture(TrimmedImage leftPart, TrimmedImage rightPart, int splitColumn)
            : left(std::move(leftPart))
            , right(std::move(rightPart))
            , split(splitColumn)
        {
        }
        TrimmedImage left;
        TrimmedImage right;
        int split = 0;
    };
    using SymbolSource = std::function<SymbolPicture(int reel, int symbol, const QSize &device)>;

    explicit ReelWindowItem(QGraphicsItem *parent = nullptr);

    // The screen shows the reels' window strips drawn from device-size pictures, and the
    // shown win lines as strokes; without reels, the window's ground.
    void setReels(const ReelSpin *reels, SymbolSource source);
    const ReelSpin *reels() const { return m_reels; }
    void setWinLines(const WinLineStrokes *lines);
    const WinLineStrokes *winLines() const { return m_winLines; }
    // A stroke painted out in the window's ground stays on the reels until they scroll it away
    // or are repainted, as on the logical picture.
    void strokeErased(int line);
    void reelsRepainted();
    // Draws the whole window again from the reels and strokes, as after another screen.
    void repaintAll();

    // Asks for this part of the window to be drawn again. Requests are gathered and handed
    // to the view at most once per refresh of the screen the window is on.
    void changed(const QRect &rect);
    QList<QRect> pendingChanges() const { return m_pending; }
    // What the last frame handed to the view.
    QList<QRect> lastFrame() const { return m_lastFrame; }
    void flushChanges();
    // Hands a frame that is due to the view now rather than from the event loop's next turn:
    // for the end of a batch of changes, when no more will join the frame.
    void handOverDueFrame();
    // Paints per second at most: the screen's refresh rate, 60 when it is not known.
    qreal refreshRate() const;
    // The shortest time between two frames, in nanoseconds: one refresh.
    qint64 frameIntervalNs() const { return qint64(std::ceil(1e9 / refreshRate())); }

    // The window as the screen shows it at a scale of the logical window.
    QImage rendition(qreal scale) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Residue
    {
        int line = 0;
        std::array<quint32, ReelCount + 1> scrolls {};
    };
    void paintDevice(QPainter &painter, const QRectF &exposed) const;
    const SymbolPicture &symbolPicture(int reel, int symbol, const QSize &size) const;
    void dropScrolledResidue();

    const ReelSpin *m_reels = nullptr;
    const WinLineStrokes *m_winLines = nullptr;
    SymbolSource m_source;
    QList<Residue> m_residue;
    // Device pictures by reel and symbol, for the size last asked for.
    mutable std::array<std::array<SymbolPicture, 7>, ReelCount + 1> m_symbols;
    QList<QRect> m_pending;
    QList<QRect> m_lastFrame;
    QTimer m_frame;
    QElapsedTimer m_sinceFlush;
};
