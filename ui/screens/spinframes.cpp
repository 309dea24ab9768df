// SPDX-License-Identifier: MIT
#include "ui/screens/spinframes.h"

#include "machine/gamesession.h"
#include "machine/logging.h"
#include "ui/screens/reelwindowitem.h"

#include <algorithm>

SpinFrames::SpinFrames(const GameSession &session, GameClock &clock, ReelWindowItem &window, SoundRequest *sound,
                       quint64 seed, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_clock(clock)
    , m_window(window)
    , m_spin(seed, sound)
    , m_frame(clock)
{
    connect(&m_frame, &ClockWake::woke, this, &SpinFrames::frameDue);
    connect(&session, &GameSession::spinStarted, this, &SpinFrames::spinStarted);
    // The last game comes back as it ended; the screen is repainted whole after it.
    connect(&session, &GameSession::lastGameRestored, this, [this] {
        if (m_session.reelStops())
            m_spin.restAt(*m_session.reelStops());
    });
}

int SpinFrames::stepsPerFrame() const
{
    if (m_stepsPerFrame > 0)
        return m_stepsPerFrame;
    const qint64 frame = m_window.frameIntervalNs();
    return int(std::clamp<qint64>((frame + GameSession::StepNs - 1) / GameSession::StepNs, 1, 10));
}

void SpinFrames::spinStarted()
{
    if (!m_session.reelStops())
        return;
    m_spin.spinFrom(*m_session.reelStops());
    m_frameSteps = stepsPerFrame();
    m_nextStep = 1;
    m_frame.wakeAt(m_session.stepDueAt(m_nextStep));
}

void SpinFrames::frameDue()
{
    const int steps = m_session.stepsElapsed();
    const unsigned scrolled = m_spin.showSteps(steps);
    qCDebug(lcSteps) << "frame" << m_clock.now() << m_spin.stepsShown();
    for (int k = 1; k <= ReelSpin::ReelCount; ++k)
        if (scrolled & (1u << (k - 1)))
            m_window.changed(ReelWindowItem::column(k));
    m_window.handOverDueFrame();
    if (m_spin.resting())
        return;
    // Frames stay on the step grid: a late one does not put the next back, and one whose
    // moment has already passed (a stalled machine) is not shown in a burst.
    const qint64 now = m_clock.now();
    do
        m_nextStep += m_frameSteps;
    while (m_session.stepDueAt(m_nextStep) <= now);
    m_frame.wakeAt(m_session.stepDueAt(m_nextStep));
}
