// SPDX-License-Identifier: MIT
// The reel frame clock: polled, it fires on the first poll after more than one interval.
#pragma once

#include <QtGlobal>

#include <functional>

class HighResCounter;

// Low and high 32-bit halves of a counter reading, the low one read as signed.
namespace CounterHalves {
inline qint32 low(qint64 v)
{
    return qint32(quint32(quint64(v) & 0xffffffffu));
}
inline qint32 high(qint64 v)
{
    return qint32(quint32(quint64(v) >> 32));
}
inline int sign(qint32 v)
{
    return (v > 0) - (v < 0);
}
// True when the readings lie in different halves or the low half changed sign: a wrap.
inline bool wrapped(qint64 now, qint64 last)
{
    return high(now) != high(last) || sign(low(now)) != sign(low(last));
}
} // namespace CounterHalves

// The reference of the last tick, on the counter or on the clock, shared by both frame clocks.
// It is never reset, so the first poll of a later spin finds the last tick far back.
struct TickReference
{
    qint64 lastCount = 0; // a low half of 0 means not set yet
    float lastTime = 0;   // 0 means not set yet

    // A tick is due on a wrap or when more than interval counts have passed.
    bool counterDue(qint64 now, qint32 intervalCounts)
    {
        using namespace CounterHalves;
        if (low(lastCount) == 0)
            lastCount = now;
        if (wrapped(now, lastCount) || qint64(low(now)) - low(lastCount) > intervalCounts) {
            lastCount = now;
            return true;
        }
        return false;
    }
    // Past midnight the clock starts again from 0; that counts as due so nothing stalls.
    bool clockDue(float t, float intervalSeconds)
    {
        if (lastTime == 0)
            lastTime = t;
        if (t - lastTime > intervalSeconds || t < lastTime) {
            lastTime = t;
            return true;
        }
        return false;
    }
};

class StepClock
{
public:
    // onTimer runs for each tick; yield lets pending window events run where a poll does not tick.
    StepClock(const HighResCounter &counter, std::function<void()> onTimer, std::function<void()> yield = {});

    void setInterval(qint32 milliseconds);
    void poll();
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    qint32 intervalCounts() const { return m_intervalCounts; }
    // Counts still to pass before a poll would tick (0 when one is due now). Lets the caller
    // sleep until then instead of polling in a busy loop.
    qint64 countsUntilDue() const;
    bool usesCounter() const { return m_useCounter; }

private:
    bool counterElapsed();
    bool clockElapsed();
    void yield();

    const HighResCounter &m_counter;
    std::function<void()> m_onTimer;
    std::function<void()> m_yield;
    bool m_useCounter = false;
    qint32 m_intervalCounts = 0;
    float m_intervalSeconds = 0;
    bool m_enabled = false;
    TickReference m_reference;
};
