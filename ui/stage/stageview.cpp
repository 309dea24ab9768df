// SPDX-License-Identifier: MIT
#include "ui/stage/stageview.h"

#include "machine/gameclock.h"
#include "ui/stage/logging.h"
#include "ui/stage/stageaccess.h"

#include <QEventLoop>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

// Every paint of the view, stamped on the reel steps' clock, for the frame benchmarks.
StageView::StageView(QWidget *parent)
    : QGraphicsView(parent)
    , m_windows(new StageWindows(*this, [this] { return stage(); }))
    , m_framePacer(new FramePacer(*this))
{
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setContentsMargins(0, 0, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Base, Qt::black);
    setPalette(pal);
    // The reels change five small rectangles a hundred times a second: repaint only those.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // drawBackground() covers every pixel the items leave, so the viewport's own fill of each
    // update with its palette would only paint the pixels once more.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // No background cache: blitting it under the reels every step would copy each pixel twice.
    setCacheMode(QGraphicsView::CacheNone);
    // Every item paints inside its bounds, so an update need not be widened by the two pixels
    // the view adds for antialiased edges: a frame of the reels then touches nothing else.
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setRenderHint(QPainter::TextAntialiasing);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    connect(m_framePacer, &FramePacer::frameEnding, this, [this] {
        if (!std::exchange(m_paintWaits, false))
            return;
        QEvent paintNow(QEvent::UpdateRequest);
        QGraphicsView::event(&paintNow);
    });
}

// Where the compositor says when it wants a frame, every paint of the window waits for it: the
// window then commits once a refresh, each frame is presented at the next one, and it needs no
// more buffers than the compositor holds at a time. A paint asked for outside a frame goes with
// the next.
bool StageView::event(QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest && m_framePacer->source() == FramePacer::Source::Compositor
        && !m_framePacer->inFrame()) {
        m_paintWaits = true;
        m_framePacer->requestFrame();
        return true;
    }
    return QGraphicsView::event(event);
}

void StageView::setLogicalSize(const QSize &size)
{
    if (size.isEmpty() || size == m_logical)
        return;
    m_logical = size;
    setSceneRect(QRectF(QPointF(0, 0), m_logical));
    resetCachedContent();
    fit();
}

void StageView::showScene(QGraphicsScene *scene)
{
    setScene(scene);
    // The view's own rect, so items placed off the screen never shift or shrink it.
    setSceneRect(QRectF(QPointF(0, 0), m_logical));
    resetCachedContent();
    fit();
    emit sceneShown(scene);
}

void StageView::runBlocking(QGraphicsScene *scene)
{
    QPointer<QGraphicsScene> previous = this->scene();
    QEventLoop loop;
    QEventLoop *outer = m_blockingLoop;
    m_blockingLoop = &loop;
    showScene(scene);
    loop.exec();
    m_blockingLoop = outer;
    // The screen shown before may have gone meanwhile; then the view is left empty.
    showScene(previous.data());
}

void StageView::closeBlocking()
{
    if (m_blockingLoop)
        m_blockingLoop->quit();
}

void StageView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fit();
}

void StageView::moveEvent(QMoveEvent *event)
{
    QGraphicsView::moveEvent(event);
    m_windows->stageChanged();
}

StageWindows::Stage StageView::stage() const
{
    const qreal scale = transform().m11();
    const QPoint origin = viewport()->mapToGlobal(mapFromScene(QPointF(0, 0)));
    return {scale, QRect(origin, (QSizeF(m_logical) * scale).toSize())};
}

void StageView::paintEvent(QPaintEvent *event)
{
    if (!scene()) {
        QPainter(viewport()).fillRect(event->rect(), Qt::black);
        return;
    }
    QGraphicsView::paintEvent(event);
    qCDebug(lcPaint) << "paint" << SteadyClock::steadyNow();
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        emit firstFrameDrawn();
    }
}

void StageView::closeEvent(QCloseEvent *event)
{
    // A closed window must not leave a blocking screen waiting for a click that cannot come.
    closeBlocking();
    QGraphicsView::closeEvent(event);
}

// Black bars around the screen; inside it, the screen's own background.
void StageView::drawBackground(QPainter *painter, const QRectF &rect)
{
    // A screen may name an area that its items cover completely (the reel window): the
    // background is painted only around it.
    const QRectF opaque = scene() ? scene()->property(OpaqueAreaProperty).toRectF() : QRectF();
    const QRectF screen(QPointF(0, 0), m_logical);
    const bool ground = scene() && scene()->backgroundBrush().style() != Qt::NoBrush;
    for (const QRectF &part : around(rect, opaque)) {
        for (const QRectF &bar : around(part, screen))
            painter->fillRect(bar, Qt::black);
        const QRectF inside = part & screen;
        if (!inside.isEmpty())
            painter->fillRect(inside, ground ? scene()->backgroundBrush() : QBrush(Qt::black));
    }
}

QList<QRectF> StageView::around(const QRectF &rect, const QRectF &hole)
{
    const QRectF inside = rect & hole;
    if (inside.isEmpty())
        return {rect};
    QList<QRectF> parts;
    const auto add = [&](const QRectF &r) {
        if (r.width() > 0 && r.height() > 0)
            parts.append(r);
    };
    add(QRectF(rect.left(), rect.top(), rect.width(), inside.top() - rect.top()));
    add(QRectF(rect.left(), inside.bottom(), rect.width(), rect.bottom() - inside.bottom()));
    add(QRectF(rect.left(), inside.top(), inside.left() - rect.left(), inside.height()));
    add(QRectF(inside.right(), inside.top(), rect.right() - inside.right(), inside.height()));
    return parts;
}

// Whatever reaches past the logical screen is cut off, as it would be on a real screen of
// that size, so the bars stay black.
void StageView::drawForeground(QPainter *painter, const QRectF &rect)
{
    const QRectF screen(QPointF(0, 0), m_logical);
    if (screen.contains(rect))
        return;
    const QRectF left(rect.left(), rect.top(), screen.left() - rect.left(), rect.height());
    const QRectF right(screen.right(), rect.top(), rect.right() - screen.right(), rect.height());
    const QRectF top(rect.left(), rect.top(), rect.width(), screen.top() - rect.top());
    const QRectF bottom(rect.left(), screen.bottom(), rect.width(), rect.bottom() - screen.bottom());
    for (const QRectF &bar : {left, right, top, bottom})
        if (bar.width() > 0 && bar.height() > 0)
            painter->fillRect(bar, Qt::black);
}

bool StageView::focusNextPrevChild(bool next)
{
    const QList<QGraphicsObject *> controls = StageAccess::items(scene(), true);
    if (controls.isEmpty())
        return QGraphicsView::focusNextPrevChild(next);
    QGraphicsItem *focus = scene()->focusItem();
    const qsizetype at = focus && focus->toGraphicsObject() ? controls.indexOf(focus->toGraphicsObject()) : -1;
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : controls.size() - 1;
    else
        to = (at + (next ? 1 : controls.size() - 1)) % controls.size();
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

qreal StageView::fitScale(QSize room, QSize logical)
{
    return std::min(qreal(room.width()) / logical.width(), qreal(room.height()) / logical.height());
}

// Scales the logical screen to the largest size that fits, keeping its shape, centred.
// QGraphicsView::fitInView leaves a margin of a few pixels, so the scale is set here.
void StageView::fit()
{
    const QSize view = viewport()->size();
    if (view.isEmpty() || m_logical.isEmpty())
        return;
    const qreal scale = fitScale(view, m_logical);
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(QRectF(QPointF(0, 0), m_logical).center());
    m_windows->stageChanged();
}
