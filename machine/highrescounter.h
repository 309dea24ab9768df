// SPDX-License-Identifier: MIT
// The high-resolution counter the frame clocks read, and stand-ins that tests can step.
#pragma once

#include <QtGlobal>

class HighResCounter
{
public:
    virtual ~HighResCounter() = default;
    // Counts per second; false when there is no counter (the clock fallback is then used).
    virtual bool frequency(qint64 &countsPerSecond) const = 0;
    virtual qint64 count() const = 0;
    // Seconds since midnight, for the fallback.
    virtual float clockSeconds() const = 0;
};

// std::chrono::steady_clock read as counts of a fixed 10 MHz frequency.
class SteadyCounter final : public HighResCounter
{
public:
    static constexpr qint64 Frequency = 10'000'000;
    bool frequency(qint64 &countsPerSecond) const override;
    qint64 count() const override;
    float clockSeconds() const override;
};

// A counter that moves only when told to.
class SteppedCounter final : public HighResCounter
{
public:
    explicit SteppedCounter(qint64 start = 1, qint64 frequency = SteadyCounter::Frequency, bool present = true)
        : m_now(start)
        , m_frequency(frequency)
        , m_present(present)
    {
    }

    bool frequency(qint64 &countsPerSecond) const override
    {
        countsPerSecond = m_frequency;
        return m_present;
    }
    qint64 count() const override { return m_now; }
    float clockSeconds() const override { return m_seconds; }

    void set(qint64 now) { m_now = now; }
    void advance(qint64 counts) { m_now += counts; }
    void advanceMs(double ms) { m_now += qint64(ms * double(m_frequency) / 1000.0); }
    void setClockSeconds(float s) { m_seconds = s; }

private:
    qint64 m_now;
    qint64 m_frequency;
    bool m_present;
    float m_seconds = 1.0f;
};
