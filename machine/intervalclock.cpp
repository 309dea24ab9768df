// SPDX-License-Identifier: MIT
#include "machine/intervalclock.h"

#include "machine/highrescounter.h"

#include <cmath>

// Polls for an interval or a marked wait on the counter, or on the seconds of the day where there
// is none. The source is chosen once, here, and every later call follows it.
IntervalClock::IntervalClock(const HighResCounter &counter, std::function<void()> yield)
    : m_counter(counter)
    , m_yield(std::move(yield))
{
    // A frequency of 0 or less counts as no counter.
    m_useCounter = m_counter.frequency(m_frequency) && m_frequency > 0;
    if (!m_useCounter)
        m_frequency = 0;
}

void IntervalClock::setInterval(qint32 milliseconds)
{
    // Multiplied in 64 bits before dividing: 15 ms at 10 MHz gives 150000 counts. The result has
    // to fit 32 bits.
    if (m_useCounter)
        m_intervalCounts = qint32(m_frequency * milliseconds / 1000);
    m_intervalSeconds = float(milliseconds) / 1000.0f;
}

void IntervalClock::yield()
{
    if (m_yield)
        m_yield();
}

bool IntervalClock::elapsed()
{
    // A disabled clock still yields, so a polling loop gives way.
    if (!m_enabled) {
        yield();
        return false;
    }
    return m_useCounter ? counterElapsed() : clockElapsed();
}

bool IntervalClock::counterElapsed()
{
    if (m_reference.counterDue(m_counter.count(), m_intervalCounts))
        return true;
    yield();
    return false;
}

bool IntervalClock::clockElapsed()
{
    if (m_reference.clockDue(m_counter.clockSeconds(), m_intervalSeconds))
        return true;
    yield();
    return false;
}

void IntervalClock::setTimeMark()
{
    if (m_useCounter)
        m_markCount = m_counter.count();
    else
        m_markTime = m_counter.clockSeconds();
}

bool IntervalClock::timeUp(int milliseconds) const
{
    if (!m_useCounter) {
        // Without a counter the clock decides; a clock that went back past midnight ends the wait.
        const float t = m_counter.clockSeconds();
        return t - m_markTime > float(milliseconds) / 1000.0f || t < m_markTime;
    }
    using namespace CounterHalves;
    const qint64 n = qint64(std::floor(double(m_frequency) * milliseconds / 1000.0));
    const qint64 now = m_counter.count();
    // A wrap since the mark ends the wait at once, as midnight does for the clock.
    if (wrapped(now, m_markCount))
        return true;
    // Strictly more: 500 ms at 10 MHz ends at 5000001 counts.
    return qint64(low(now)) - low(m_markCount) > n;
}
