// SPDX-License-Identifier: MIT
#include "ui/screens/spinframes.h"

#include "machine/gamesession.h"
#include "machine/logging.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/stage/stageview.h"

#include <QGraphicsScene>

#include <algorithm>

SpinFrames::SpinFrames(const GameSession &session, GameClock &clock, ReelWindowItem &window, SoundRequest *sound,
                       quint64 seed, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_clock(clock)
    , m_window(window)
    , m_spin(seed, sound)
    , m_stop(clock)
{
    connect(&m_stop, &ClockWake::woke, this, &SpinFrames::stopDue);
    connect(&session, &GameSession::spinStarted, this, &SpinFrames::spinStarted);
    // The last game comes back as it ended; the screen is repainted whole after it.
    connect(&session, &GameSession::lastGameRestored, this, [this] {
        if (m_session.reelStops())
            m_spin.restAt(*m_session.reelStops());
    });
}

double SpinFrames::positionAt(qint64 moment) const
{
    const double whole = ReelOutcome::spinSteps();
    if (!m_session.spinning())
        return whole;
    // Exact at each step's moment: (moment - step 1's) is a whole number of steps there.
    const double steps = double(moment - m_session.stepDueAt(1)) / double(GameSession::StepNs) + 1;
    return std::clamp(steps, 0.0, whole);
}

void SpinFrames::spinStarted()
{
    if (!m_session.reelStops())
        return;
    m_spin.spinFrom(*m_session.reelStops());
    m_stop.wakeAt(m_session.stepDueAt(ReelOutcome::reelSteps(0)));
    wantFrame();
}

unsigned SpinFrames::moveTo(qint64 moment)
{
    const unsigned moved = m_spin.showAt(positionAt(moment));
    m_unshown |= moved;
    return moved;
}

// A reel reaches its stop row: its sound plays now, and the frame at the next refresh shows
// it at rest.
void SpinFrames::stopDue()
{
    moveTo(m_clock.now());
    for (int k = 1; k <= ReelSpin::ReelCount; ++k) {
        const int last = ReelOutcome::reelSteps(k - 1);
        if (m_spin.stepsShown() < last) {
            m_stop.wakeAt(m_session.stepDueAt(last));
            break;
        }
    }
    wantFrame();
}

void SpinFrames::showFrame()
{
    moveTo(m_clock.now());
    const unsigned moved = std::exchange(m_unshown, 0u);
    for (int k = 1; k <= ReelSpin::ReelCount; ++k)
        if (moved & (1u << (k - 1)))
            m_window.changed(ReelWindowItem::column(k));
    if (moved) {
        m_window.flushChanges();
        // The whole steps shown, as before, then where the last reel stands to a fraction.
        qCDebug(lcSteps) << "frame" << m_clock.now() << m_spin.stepsShown()
                         << m_spin.stepsShown() + m_spin.rowOffset(ReelSpin::ReelCount);
    }
    if (!m_spin.resting())
        wantFrame();
}

void SpinFrames::wantFrame()
{
    if (!m_pacer) {
        const QGraphicsScene *scene = m_window.scene();
        const QList<QGraphicsView *> views = scene ? scene->views() : QList<QGraphicsView *>();
        auto *stage = views.isEmpty() ? nullptr : qobject_cast<StageView *>(views.first());
        if (!stage)
            return;
        m_pacer = &stage->framePacer();
        connect(m_pacer, &FramePacer::frameDue, this, &SpinFrames::showFrame);
    }
    m_pacer->requestFrame();
}
