// SPDX-License-Identifier: MIT
#include "machine/gameclock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

// An absolute timerfd on CLOCK_MONOTONIC, the clock std::chrono::steady_clock reads on Linux;
// where there is none, a precise QTimer stands in.
class SystemTimer final : public QObject
{
public:
    explicit SystemTimer(std::function<void()> fired)
        : m_fired(std::move(fired))
    {
        m_fallback.setSingleShot(true);
        m_fallback.setTimerType(Qt::PreciseTimer);
        connect(&m_fallback, &QTimer::timeout, this, [this] { m_fired(); });
        // Non-blocking, so a read that finds no expiry returns instead of stalling the event loop.
        m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0) {
            auto *notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this] {
                std::uint64_t expirations = 0;
                // The read clears the expiry; left unread, it would keep the descriptor readable
                // and the notifier activating again and again.
                while (::read(m_fd, &expirations, sizeof expirations) < 0 && errno == EINTR) { }
                m_fired();
            });
        }
    }
    ~SystemTimer() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void start(qint64 deadline, qint64 now)
    {
        if (m_fd < 0) {
            // Rounded up to whole milliseconds so the wait is not cut short: 1,500,000 ns left
            // becomes 2 ms.
            m_fallback.start(int(qMax<qint64>(0, (deadline - now + 999'999) / 1'000'000)));
            return;
        }
        // A zero it_value would disarm the timer; a deadline already passed fires at once.
        const qint64 at = qMax<qint64>(1, deadline);
        // The zeroed it_interval makes this a single shot. A deadline of 1,234,567,890 ns splits
        // into 1 s and 234,567,890 ns.
        itimerspec due {};
        due.it_value.tv_sec = time_t(at / 1'000'000'000);
        due.it_value.tv_nsec = long(at % 1'000'000'000);
        ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &due, nullptr);
    }
    void stop()
    {
        m_fallback.stop();
        if (m_fd >= 0) {
            itimerspec off {};
            ::timerfd_settime(m_fd, 0, &off, nullptr);
        }
    }

private:
    std::function<void()> m_fired;
    int m_fd = -1;
    QTimer m_fallback;
};

void GameClock::fire(ClockWake &wake)
{
    if (!wake.m_pending)
        return;
    // Cleared before the signal, because a slot may arm the same wake again, as
    // DoubleUpGamble::stepDue() does; clearing afterwards would lose that new wake.
    wake.m_pending = false;
    emit wake.woke();
}

ClockWake::ClockWake(GameClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

ClockWake::~ClockWake()
{
    // A pending wake must leave its clock here: ManualClock keeps plain pointers to armed wakes.
    // The clock therefore has to outlive a pending wake.
    cancel();
}

void ClockWake::wakeAt(qint64 deadline)
{
    // Both fields are set before arming, since the clocks read the deadline back from the wake
    // itself.
    m_deadline = deadline;
    m_pending = true;
    m_clock.arm(*this, deadline);
}

void ClockWake::cancel()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_clock.disarm(*this);
}

// ---- the steady clock -------------------------------------------------------------------

qint64 SteadyClock::steadyNow()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::arm(ClockWake &wake, qint64 deadline)
{
    if (!wake.m_systemTimer) {
        // The kernel may let a timer run late by the thread's slack, 50 us by default.
        static const bool slackSet = ::prctl(PR_SET_TIMERSLACK, 1UL) == 0;
        Q_UNUSED(slackSet);
        // The timer is made once per wake and reused. The wake owns it, so the captured reference
        // stays valid as long as the timer exists.
        wake.m_systemTimer = std::make_unique<SystemTimer>([&wake, this] {
            // The fallback timer may come a little early: wait out the rest.
            if (wake.m_pending && now() < wake.m_deadline)
                wake.m_systemTimer->start(wake.m_deadline, now());
            else
                fire(wake);
        });
    }
    wake.m_systemTimer->start(deadline, now());
}

void SteadyClock::disarm(ClockWake &wake)
{
    if (wake.m_systemTimer)
        wake.m_systemTimer->stop();
}

// ---- the manual clock -------------------------------------------------------------------

void ManualClock::arm(ClockWake &wake, qint64)
{
    // Arming again adds no second entry; the new deadline counts because nextDue() reads it from
    // the wake.
    if (!m_armed.contains(&wake))
        m_armed.append(&wake);
}

void ManualClock::disarm(ClockWake &wake)
{
    m_armed.removeAll(&wake);
}

ClockWake *ManualClock::nextDue(qint64 limit) const
{
    ClockWake *next = nullptr;
    for (ClockWake *wake : m_armed) {
        // The strict comparison lets the wake armed first win a tie.
        if (wake->deadline() + m_lateness <= limit && (!next || wake->deadline() < next->deadline()))
            next = wake;
    }
    return next;
}

void ManualClock::advance(qint64 nanoseconds)
{
    const qint64 target = m_now + qMax<qint64>(0, nanoseconds);
    // Searched afresh each round, since a slot may arm or cancel wakes. With no lateness,
    // advancing 2500 ms after a double-up guess fires the reveal at 500 ms and the wake it arms at
    // 2500 ms.
    while (ClockWake *wake = nextDue(target))
        fireAtItsMoment(*wake);
    m_now = target;
}

bool ManualClock::fireNext()
{
    ClockWake *wake = nextDue(std::numeric_limits<qint64>::max());
    if (!wake)
        return false;
    fireAtItsMoment(*wake);
    return true;
}

bool ManualClock::fireDueNow()
{
    ClockWake *wake = nextDue(m_now);
    if (!wake)
        return false;
    fireAtItsMoment(*wake);
    return true;
}

void ManualClock::fireAtItsMoment(ClockWake &wake)
{
    // An overdue wake fires at the present moment, so the clock never steps back.
    m_now = qMax(m_now, wake.deadline() + m_lateness);
    // Removed before firing, so that a slot arming it again gets a fresh entry that stays.
    m_armed.removeAll(&wake);
    fire(wake);
}
