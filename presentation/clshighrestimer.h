// SPDX-License-Identifier: MIT
// A stopwatch with a time mark, for the pause after a card is shown.
#pragma once

#include "presentation/highrestimer.h"

#include <QtGlobal>

#include <functional>

// Declares a stopwatch that is given an interval in milliseconds by HighResTimerInit() and also
// keeps a separate time mark, with state for both a counter and a clock.
class HighResCounter;

class clsHighResTimer
{
public:
    explicit clsHighResTimer(const HighResCounter &counter, std::function<void()> yield = {});

    void HighResTimerInit(qint32 milliseconds);
    bool Elapsed();
    void setEnabled(bool TorF) { m_enabled = TorF; }
    bool Enabled() const { return m_enabled; }
    void SetTimeMark();
    // The 16-bit parameter limits a pause to 32767 ms, whereas HighResTimerInit() accepts a 32-bit
    // length.
    bool TimeUp(qint16 milliseconds) const;

private:
    bool CounterElapsed();
    bool ClockElapsed();
    void yield();

    // Held by reference, so the counter must outlive this timer.
    const HighResCounter &m_counter;
    std::function<void()> m_yield;
    qint64 m_frequency = 0;
    bool m_useCounter = false;
    qint32 m_intervalCounts = 0;
    float m_intervalSeconds = 0;
    bool m_enabled = false;
    TickReference m_reference;
    qint64 m_markCount = 0;
    float m_markTime = 0;
};
