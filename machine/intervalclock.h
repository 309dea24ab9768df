// SPDX-License-Identifier: MIT
// A stopwatch with a time mark, for the pause after a card is shown.
#pragma once

#include "machine/stepclock.h"

#include <QtGlobal>

#include <functional>

// A clock its caller polls: elapsed() tests the set interval and works only while enabled,
// timeUp() tests the time since setTimeMark() and ignores that switch.
class HighResCounter;

class IntervalClock
{
public:
    explicit IntervalClock(const HighResCounter &counter, std::function<void()> yield = {});

    void setInterval(qint32 milliseconds);
    bool elapsed();
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    void setTimeMark();
    bool timeUp(int milliseconds) const;

private:
    bool counterElapsed();
    bool clockElapsed();
    void yield();

    // Held by reference, so the counter must outlive this clock.
    const HighResCounter &m_counter;
    std::function<void()> m_yield;
    qint64 m_frequency = 0;
    bool m_useCounter = false;
    qint32 m_intervalCounts = 0;
    float m_intervalSeconds = 0;
    // Off at first: elapsed() returns false until setEnabled(true).
    bool m_enabled = false;
    TickReference m_reference;
    qint64 m_markCount = 0;
    float m_markTime = 0;
};
