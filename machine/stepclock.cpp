// SPDX-License-Identifier: MIT
#include "machine/stepclock.h"

#include "machine/highrescounter.h"

StepClock::StepClock(const HighResCounter &counter, std::function<void()> onTimer, std::function<void()> yield)
    : m_counter(counter)
    , m_onTimer(std::move(onTimer))
    , m_yield(std::move(yield))
{
}

void StepClock::setInterval(qint32 milliseconds)
{
    qint64 f = 0;
    if (m_counter.frequency(f) && f > 0) {
        m_useCounter = true;
        // The product is taken in 64 bits before dividing: 10 ms at 10,000,000 counts a second
        // gives 100,000 counts.
        m_intervalCounts = qint32(qint64(milliseconds) * f / 1000);
    } else {
        m_useCounter = false;
    }
    m_intervalSeconds = float(milliseconds) / 1000.0f;
    // Setting an interval also stops the clock, so setEnabled(true) has to come after it.
    m_enabled = false;
}

void StepClock::yield()
{
    if (m_yield)
        m_yield();
}

void StepClock::poll()
{
    if (!m_enabled) {
        yield();
        return;
    }
    const bool due = m_useCounter ? counterElapsed() : clockElapsed();
    // The reference has already moved to this tick, so time spent in the callback counts towards
    // the next interval.
    if (due && m_onTimer)
        m_onTimer();
}

bool StepClock::counterElapsed()
{
    if (m_reference.counterDue(m_counter.count(), m_intervalCounts))
        return true;
    yield();
    return false;
}

bool StepClock::clockElapsed()
{
    if (m_reference.clockDue(m_counter.clockSeconds(), m_intervalSeconds))
        return true;
    yield();
    return false;
}

qint64 StepClock::countsUntilDue() const
{
    using namespace CounterHalves;
    // Without a counter or a reference there is nothing to measure from; 0 tells the caller not to
    // sleep.
    if (!m_useCounter || low(m_reference.lastCount) == 0)
        return 0;
    const qint64 now = m_counter.count();
    if (wrapped(now, m_reference.lastCount))
        return 0;
    const qint64 passed = qint64(low(now)) - low(m_reference.lastCount);
    // The extra count matches counterDue(), which needs strictly more than the interval: with
    // 100,000 set and 40,000 passed, 60,001 remain.
    return qMax<qint64>(0, qint64(m_intervalCounts) + 1 - passed);
}
