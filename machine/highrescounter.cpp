// SPDX-License-Identifier: MIT
#include "machine/highrescounter.h"

#include <QTime>

#include <chrono>

// Reads the standard steady clock as whole counts of one fixed frequency, so this counter is
// present on every call.
bool SteadyCounter::frequency(qint64 &countsPerSecond) const
{
    countsPerSecond = Frequency;
    return true;
}

qint64 SteadyCounter::count() const
{
    using namespace std::chrono;
    // The cast drops part counts: 250 ns gives 2.
    return duration_cast<duration<qint64, std::ratio<1, Frequency>>>(steady_clock::now().time_since_epoch()).count();
}

float SteadyCounter::clockSeconds() const
{
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}
