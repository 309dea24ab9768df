// SPDX-License-Identifier: MIT
#include "ui/stage/framepacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

FramePacer::Source FramePacer::platformSource()
{
    // Qt's Wayland plugin delivers an update request on the compositor's frame callback;
    // elsewhere a request only comes a few milliseconds later, unrelated to the screen.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Source::Compositor
                                                                                : Source::RefreshRate;
}

FramePacer::FramePacer(QWidget &view, GameClock *clock, Source source)
    : QObject(&view)
    , m_view(view)
    , m_steady(clock ? nullptr : std::make_unique<SteadyClock>())
    , m_clock(clock ? *clock : *m_steady)
    , m_source(source)
    , m_grid(m_clock)
{
    connect(&m_grid, &ClockWake::woke, this, &FramePacer::gridDue);
}

FramePacer::~FramePacer()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

QWindow *FramePacer::window()
{
    QWindow *handle = m_view.window()->windowHandle();
    if (handle != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = handle;
        if (handle)
            handle->installEventFilter(this);
    }
    return handle;
}

qint64 FramePacer::intervalNs() const
{
    const QScreen *screen = m_view.screen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    return std::llround(1e9 / (rate >= 1 ? rate : 60.0));
}

void FramePacer::requestFrame()
{
    if (m_pending)
        return;
    m_pending = true;
    if (m_source == Source::Compositor) {
        if (QWindow *handle = window()) {
            handle->requestUpdate();
            return;
        }
    }
    // A refresh after the last frame, or now when that moment has gone by: frames that were
    // not asked for are not made up.
    const qint64 now = m_clock.now();
    const qint64 next = m_hasLast ? m_last + intervalNs() : now;
    m_grid.wakeAt(next > now ? next : now);
}

void FramePacer::gridDue()
{
    const qint64 due = m_grid.deadline();
    // A frame that came late keeps the grid, unless a whole refresh went by.
    const qint64 now = m_clock.now();
    m_last = now - due < intervalNs() ? due : now;
    m_hasLast = true;
    deliver();
}

void FramePacer::deliver()
{
    m_pending = false;
    m_inFrame = true;
    emit frameDue();
    emit frameEnding();
    m_inFrame = false;
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    // An update request of our own draws the frame and stops there: passed on, it would have
    // the whole window repainted, where the frame paints only what moved.
    if (watched == m_watched && event->type() == QEvent::UpdateRequest && m_pending) {
        deliver();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
