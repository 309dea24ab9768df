// SPDX-License-Identifier: MIT
#include "ui/screens/reelwindowitem.h"
#include "ui/stage/palette.h"

#include "ui/art/devicepixels.h"
#include "ui/screens/winlinestrokes.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

ReelWindowItem::ReelWindowItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    setFlag(ItemUsesExtendedStyleOption); // paint() gets the exposed rect, so a step redraws one reel
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_frame, &QTimer::timeout, &m_frame, [this] { flushChanges(); });
}

QRect ReelWindowItem::column(int reel)
{
    if (reel < 1 || reel > ReelCount)
        return {};
    return QRect((reel - 1) * 150, 0, SymbolSize, ReelSpin::WindowStrips * StripHeight);
}

void ReelWindowItem::setReels(const ReelSpin *reels, SymbolSource source)
{
    m_reels = reels;
    m_source = std::move(source);
    m_symbols = {};
    update();
}

void ReelWindowItem::setWinLines(const WinLineStrokes *lines)
{
    m_winLines = lines;
    update();
}

void ReelWindowItem::strokeErased(int line)
{
    if (!m_reels)
        return;
    Residue residue {line, {}};
    for (int k = 1; k <= ReelCount; ++k)
        residue.scrolls[size_t(k)] = m_reels->scrollCount(k);
    m_residue.append(residue);
}

void ReelWindowItem::reelsRepainted()
{
    m_residue.clear();
}

void ReelWindowItem::repaintAll()
{
    reelsRepainted();
    changed(QRect(QPoint(0, 0), LogicalSize));
}

void ReelWindowItem::dropScrolledResidue()
{
    if (!m_reels)
        return;
    m_residue.removeIf([this](const Residue &r) {
        for (int k = 1; k <= ReelCount; ++k)
            if (m_reels->scrollCount(k) - r.scrolls[size_t(k)] < quint32(ReelSpin::WindowStrips))
                return false;
        return true;
    });
}

// What changes outside a spin (strokes, a repaint) is handed to the view from the event loop's
// next turn, or half an interval after the last frame when that came less than a refresh ago.
// The spin's frames come at the display's pace and are handed over at once (SpinFrames).
void ReelWindowItem::changed(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    if (std::none_of(m_pending.cbegin(), m_pending.cend(), [&](const QRect &r) { return r.contains(rect); }))
        m_pending.append(rect);
    const qint64 interval = frameIntervalNs();
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.nsecsElapsed() : interval;
    if (since >= interval)
        m_frame.start(0);
    else if (!m_frame.isActive())
        m_frame.start(int((interval + interval / 2 - since + 999'999) / 1'000'000));
}

void ReelWindowItem::flushChanges()
{
    m_frame.stop();
    // Frames are paced from the moment each is handed over: the time one takes to paint does
    // not push the next back.
    m_sinceFlush.start();
    dropScrolledResidue();
    // Each view showing the window repaints the changed rectangles now, as one region: a frame of
    // five spinning reels paints and sends the five columns, not the gaps between them. An
    // item's own updates would merge into one rectangle, and the scene's would widen each by a
    // pixel and paint two turns of the event loop later. Off a scene there is nothing to paint.
    if (const QGraphicsScene *shownOn = scene()) {
        const QTransform toScene = sceneTransform();
        for (QGraphicsView *view : shownOn->views()) {
            const QTransform toView = toScene * view->viewportTransform();
            QRegion region;
            for (const QRect &r : std::as_const(m_pending))
                region += toView.mapRect(QRectF(r)).toAlignedRect();
            view->viewport()->repaint(region);
        }
    }
    m_lastFrame.swap(m_pending);
    m_pending.clear();
}

void ReelWindowItem::handOverDueFrame()
{
    if (m_frame.isActive() && m_frame.interval() == 0)
        flushChanges();
}

qreal ReelWindowItem::refreshRate() const
{
    if (scene()) {
        const QList<QGraphicsView *> views = scene()->views();
        if (!views.isEmpty() && views.first()->screen()) {
            const qreal rate = views.first()->screen()->refreshRate();
            if (rate >= 1)
                return rate;
        }
    }
    return 60;
}

QImage ReelWindowItem::rendition(qreal scale) const
{
    const QSize size(int(std::lround(LogicalSize.width() * scale)), int(std::lround(LogicalSize.height() * scale)));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Palette::Background);
    if (m_reels) {
        QPainter painter(&picture);
        painter.scale(scale, scale);
        paintDevice(painter, boundingRect());
    }
    return picture;
}

QRectF ReelWindowItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), LogicalSize);
}

void ReelWindowItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF exposed = option->exposedRect & boundingRect();
    if (exposed.isEmpty())
        return;
    if (m_reels && !DevicePixels::map(*painter, exposed).isNull()) {
        paintDevice(*painter, exposed);
        return;
    }
    painter->fillRect(exposed, QColor::fromRgb(Palette::Background));
}

const ReelWindowItem::SymbolPicture &ReelWindowItem::symbolPicture(int reel, int symbol, const QSize &size) const
{
    static const SymbolPicture none;
    if (reel < 1 || reel > ReelCount || symbol < 0 || symbol >= 7 || !m_source)
        return none;
    SymbolPicture &picture = m_symbols[size_t(reel)][size_t(symbol)];
    if (picture.left.size != size)
        picture = m_source(reel, symbol, size);
    return picture;
}

// Each strip row of each reel is copied from the device picture of its symbol into the device
// rectangle its logical row covers. Rows of 32 logical pixels are 40 or 41 device pixels at a
// scale of 1.28, so the pictures are rendered a part of a pixel taller than exact, enough for
// the taller rows.
void ReelWindowItem::paintDevice(QPainter &painter, const QRectF &exposed) const
{
    const QRect exposedDevice = DevicePixels::map(painter, exposed);
    const QTransform toDevice = painter.deviceTransform();
    const qreal scaleY = toDevice.m22();
    QRegion ground(exposedDevice);
    for (int k = 1; k <= ReelCount; ++k) {
        const QRect column = ReelWindowItem::column(k);
        if (!exposed.intersects(QRectF(column)))
            continue;
        const QRect columnDevice = DevicePixels::map(painter, QRectF(column));
        ground -= columnDevice;
        painter.save();
        DevicePixels::clip(painter, columnDevice);
        // Between two steps the reel stands part of a row further down, the row to come above.
        const auto &strips = m_reels->windowStrips(k);
        // The whole column moves by the same number of device pixels, so its rows keep the
        // edges they have at rest.
        const double offset = m_reels->rowOffset(k);
        const int h = column.height() / ReelSpin::WindowStrips;
        const int shift = int(std::lround(offset * h * scaleY));
        for (int i = offset > 0 ? -1 : 0; i < ReelSpin::WindowStrips; ++i) {
            const qreal rowTop = column.top() + i * h;
            const QRect slot =
                DevicePixels::map(painter, QRectF(column.left(), rowTop, column.width(), h)).translated(0, shift)
                & columnDevice;
            if (!slot.intersects(exposedDevice))
                continue;
            const WindowStrip &strip = i < 0 ? m_reels->enteringStrip(k) : strips[size_t(i)];
            const SymbolPicture *picture = nullptr;
            int top = 0;
            if (strip.position > 0 && strip.strip >= 1 && strip.strip <= ReelSpin::StripsPerSymbol) {
                // The symbol's picture stands where its own top lands, so the rows of one
                // symbol join up whatever the rounding of each row's edges.
                const qreal symbolTop = rowTop - (strip.strip - 1) * StripHeight;
                const int deviceTop = int(std::lround(toDevice.map(QPointF(0, symbolTop)).y())) + shift;
                const int height = int(std::ceil(SymbolSize * scaleY - 1e-6));
                picture = &symbolPicture(k, ReelSpin::symbolAt(k, strip.position), QSize(slot.width(), height));
                top = std::clamp(slot.top() - deviceTop, 0, std::max(0, height - slot.height()));
            }
            if (picture && !picture->left.isNull()) {
                const QRect source(QPoint(0, top), slot.size());
                if (picture->right.isNull()) {
                    DevicePixels::draw(painter, slot.topLeft(), picture->left, source);
                } else {
                    const int split = std::clamp(picture->split, 0, source.width());
                    DevicePixels::draw(painter, slot.topLeft(), picture->left,
                                       source.adjusted(0, 0, split - source.width(), 0));
                    DevicePixels::draw(painter, slot.topLeft() + QPoint(split, 0), picture->right,
                                       source.adjusted(split, 0, 0, 0));
                }
            } else {
                ground += slot;
            }
        }
        painter.restore();
    }
    if (!ground.isEmpty()) {
        const QTransform saved = painter.worldTransform();
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
        painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
        for (const QRect &r : ground)
            painter.fillRect(r, QColor::fromRgb(Palette::Background));
        painter.setWorldTransform(saved);
    }
    if (!m_winLines || !m_reels)
        return;

    painter.save();
    // At one device pixel per logical pixel the strokes fall exactly as on the logical picture;
    // larger, they are smoothed.
    painter.setRenderHint(QPainter::Antialiasing,
                          !qFuzzyCompare(toDevice.m11(), 1.0) || !qFuzzyCompare(toDevice.m22(), 1.0));
    // Strokes painted out, still on the reels until scrolled below the window.
    for (const Residue &residue : m_residue) {
        const QLineF stroke = WinLineStrokes::shape(residue.line);
        for (int k = 1; k <= ReelCount; ++k) {
            const QRect column = ReelWindowItem::column(k);
            const int h = StripHeight;
            const quint32 scrolled = m_reels->scrollCount(k) - residue.scrolls[size_t(k)];
            if (scrolled >= quint32(ReelSpin::WindowStrips))
                continue;
            const qreal offset = (scrolled + m_reels->rowOffset(k)) * h;
            painter.save();
            painter.setClipRect(QRectF(column.left(), column.top() + offset, column.width(), column.height() - offset),
                                Qt::IntersectClip);
            painter.setPen(
                QPen(QColor::fromRgb(Palette::Background), WinLineStrokes::PenWidth, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(stroke.translated(0, offset));
            painter.restore();
        }
    }
    for (int line = 1; line <= 10; ++line) {
        if (!m_winLines->isShown(line))
            continue;
        painter.setPen(
            QPen(QColor::fromRgb(WinLineStrokes::colour(line)), WinLineStrokes::PenWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(WinLineStrokes::shape(line));
    }
    painter.restore();
}
