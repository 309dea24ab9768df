// SPDX-License-Identifier: MIT
#include "machine/saferplayguard.h"

#include <QCoreApplication>

#include <algorithm>

SaferPlayGuard::SaferPlayGuard(GameClock &clock, SaferPlayHost &host)
    : m_host(host)
    , m_wake(clock)
{
    connect(&m_wake, &ClockWake::woke, this, &SaferPlayGuard::woke);
}

// Settings are compared after normalising, so a hand edit that normalises to the current choices
// counts as no change. A real change re-arms the wake, since the interval may differ.
bool SaferPlayGuard::choose(const SaferPlaySettings &settings)
{
    const SaferPlaySettings s = settings.normalised();
    if (s == m_settings)
        return false;
    m_settings = s;
    arm();
    return true;
}

void SaferPlayGuard::gameEnded(qint64 stake, qint64 win)
{
    stop(m_watch.gameEnded(m_settings, stake, win), win);
}

void SaferPlayGuard::doubleUpEnded(qint64 change)
{
    // The 0 stands in for a win, which only the message for the win limit uses.
    stop(m_watch.doubleUpEnded(m_settings, change), 0);
}

void SaferPlayGuard::stop(AutoPlayWatch::Stop limit, qint64 win)
{
    QString why;
    switch (limit) {
    case AutoPlayWatch::Stop::None: return;
    case AutoPlayWatch::Stop::Games:
        why = QCoreApplication::translate("GameSession", "Autoplay stopped: %1 games played, your limit")
                  .arg(m_watch.games());
        break;
    case AutoPlayWatch::Stop::Loss:
        why = QCoreApplication::translate("GameSession",
                                          "Autoplay stopped: the loss since it began reached your limit of %1 credits")
                  .arg(m_settings.lossLimit);
        break;
    case AutoPlayWatch::Stop::Win:
        why = QCoreApplication::translate("GameSession",
                                          "Autoplay stopped: a single win of %1 credits reached your limit of %2")
                  .arg(win)
                  .arg(m_settings.winLimit);
        break;
    }
    m_host.stopAutoPlay(why);
}

qint64 SaferPlayGuard::nextRealityCheckMs() const
{
    if (m_settings.realityCheckMinutes <= 0)
        return -1;
    // With a 30-minute interval and the last check at 600,000 ms, the next is due at 600,000 +
    // 1,800,000 = 2,400,000 ms of session time.
    return m_host.lastCheckedMs() + qint64(m_settings.realityCheckMinutes) * 60'000;
}

void SaferPlayGuard::arm()
{
    const qint64 due = nextRealityCheckMs();
    if (due < 0 || m_pending || !m_host.started()) {
        m_wake.cancel();
        return;
    }
    // An overdue check gives a negative difference, held at 0 so that the wake comes at once.
    m_wake.wakeAfterMs(std::max<qint64>(0, due - m_host.sessionElapsedMs()));
}

void SaferPlayGuard::woke()
{
    const qint64 due = nextRealityCheckMs();
    if (due >= 0 && m_host.sessionElapsedMs() < due)
        arm(); // woke a little early on the millisecond grid
    else
        raise(); // or, during a game, once the machine is idle again
}

// A refusal sets no new wake: a check that fell due during a game needs another call once the game
// is over.
bool SaferPlayGuard::raise()
{
    const qint64 due = nextRealityCheckMs();
    if (m_pending || due < 0 || m_host.sessionElapsedMs() < due || !m_host.betweenGames())
        return false;
    // Set before the signal, so that a slot answering directly finds the check pending.
    m_pending = true;
    m_wake.cancel();
    m_host.realityChecked();
    emit realityCheckDue();
    return true;
}

void SaferPlayGuard::answer(bool goOn)
{
    if (!m_pending)
        return;
    // Cleared before arm(), which would otherwise cancel the wake instead of setting the next one.
    m_pending = false;
    if (!goOn)
        m_host.stopAutoPlay({});
    arm();
    // Asked after the stop above, so autoplay ended by a break is not sent on.
    if (m_host.autoPlayOn() && m_host.betweenGames())
        m_host.autoPlayMayGoOn();
}
