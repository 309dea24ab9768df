// SPDX-License-Identifier: MIT
// The game's one clock: monotonic time in nanoseconds, and wakes at moments on it. The
// program runs on the steady clock; tests and the pay program put in a clock they move by
// hand, so a spin or a card's pause takes no real time there and lands on exact moments.
#pragma once

#include <QList>
#include <QObject>

#include <memory>

class ClockWake;
class SystemTimer;

class GameClock
{
public:
    virtual ~GameClock() = default;
    // Nanoseconds since some fixed moment; never goes back.
    virtual qint64 now() const = 0;

protected:
    friend class ClockWake;
    // Makes the wake fire once, at or after the deadline; a new call replaces a pending one.
    virtual void arm(ClockWake &wake, qint64 deadline) = 0;
    virtual void disarm(ClockWake &wake) = 0;
    static void fire(ClockWake &wake);
};

// One pending moment at a time on a clock; the event loop delivers it as woke().
class ClockWake : public QObject
{
    Q_OBJECT
public:
    explicit ClockWake(GameClock &clock, QObject *parent = nullptr);
    ~ClockWake() override;

    void wakeAt(qint64 deadline);
    void wakeAfter(qint64 nanoseconds) { wakeAt(m_clock.now() + nanoseconds); }
    void wakeAfterMs(qint64 milliseconds) { wakeAfter(milliseconds * 1'000'000); }
    void cancel();
    bool isPending() const { return m_pending; }
    qint64 deadline() const { return m_deadline; }

signals:
    void woke();

private:
    friend class GameClock;
    friend class SteadyClock;

    GameClock &m_clock;
    qint64 m_deadline = 0;
    bool m_pending = false;
    std::unique_ptr<SystemTimer> m_systemTimer; // the steady clock's, made when first armed
};

// The system's monotonic clock. Qt's timers round to whole milliseconds, which would stretch
// every 10 ms reel step; a timerfd watched by the event loop fires within microseconds.
class SteadyClock final : public GameClock
{
public:
    static qint64 steadyNow();
    qint64 now() const override { return steadyNow(); }

protected:
    void arm(ClockWake &wake, qint64 deadline) override;
    void disarm(ClockWake &wake) override;
};

// A clock that moves only when told to. Wakes that fall due on the way fire in order, each at
// its own moment, inside advance().
class ManualClock final : public GameClock
{
public:
    explicit ManualClock(qint64 start = 1'000'000'000)
        : m_now(start)
    {
    }

    qint64 now() const override { return m_now; }
    void advance(qint64 nanoseconds);
    void advanceMs(double milliseconds) { advance(qint64(milliseconds * 1e6)); }
    // Moves on to the next pending wake and fires it; false when nothing is pending.
    bool fireNext();
    // Fires the next wake if it is due by now, as the event loop's next turn would, without
    // moving the clock; false when none is.
    bool fireDueNow();
    // Every wake fires this late, as on a busy machine.
    void setLateness(qint64 nanoseconds) { m_lateness = nanoseconds; }

protected:
    void arm(ClockWake &wake, qint64 deadline) override;
    void disarm(ClockWake &wake) override;

private:
    ClockWake *nextDue(qint64 limit) const;
    void fireAtItsMoment(ClockWake &wake);

    qint64 m_now;
    qint64 m_lateness = 0;
    QList<ClockWake *> m_armed;
};
