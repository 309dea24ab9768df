// SPDX-License-Identifier: MIT
#include "ui/screens/reelspin.h"

#include "rules/reelstrips.h"
#include "rules/soundrequest.h"

#include <algorithm>
#include <cmath>

namespace {
// splitmix64: a small generator whose every output is a hash of its position, so the blur of
// any symbol of a spin follows from the spin's seed without drawing the ones before it.
quint64 mix(quint64 z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int stopFrom(quint64 bits)
{
    return int((bits >> 11) * GameTables::StopsPerReel >> 53) + 1;
}
} // namespace

ReelSpin::ReelSpin(quint64 seed, SoundRequest *sound)
    : m_sound(sound)
    , m_state(seed)
{
    StartStops starts {};
    for (int &stop : starts)
        stop = stopFrom(mix(m_state++));
    restAt(starts);
}

void ReelSpin::restAt(const StartStops &starts)
{
    m_shown = ReelOutcome::spinSteps();
    m_position = m_shown;
    for (int k = 1; k <= ReelCount; ++k) {
        Reel &reel = m_reels[std::size_t(k - 1)];
        reel.start = starts[std::size_t(k - 1)];
        reel.restBefore = restStop(k);
        reel.offset = 0;
        reel.entering = {};
        drawWindow(k);
    }
}

void ReelSpin::spinFrom(const StartStops &starts)
{
    showSteps(ReelOutcome::spinSteps());
    for (int k = 1; k <= ReelCount; ++k) {
        Reel &reel = m_reels[std::size_t(k - 1)];
        reel.restBefore = restStop(k);
        reel.start = starts[std::size_t(k - 1)];
    }
    m_spinSeed = mix(m_state++);
    m_shown = 0;
    m_position = 0;
}

unsigned ReelSpin::showSteps(int steps)
{
    return showAt(steps);
}

unsigned ReelSpin::showAt(double position)
{
    // A frame never shows the reels further back than the last one did.
    m_position = std::clamp(position, m_position, double(ReelOutcome::spinSteps()));
    const int whole = int(std::floor(m_position));
    unsigned moved = advanceTo(whole);
    const double part = m_position - whole;
    for (int k = 1; k <= ReelCount; ++k) {
        Reel &reel = m_reels[std::size_t(k - 1)];
        const int last = ReelOutcome::reelSteps(k - 1);
        double offset = 0;
        if (whole < last && part > 0)
            offset = whole + 1 == last ? lastStepEase(part) : part;
        if (offset == reel.offset)
            continue;
        reel.offset = offset;
        reel.entering = offset > 0 ? stripOfStep(k, whole + 1) : WindowStrip {};
        moved |= 1u << (k - 1);
    }
    return moved;
}

// A cubic from the steps' speed (one row a step) at the start of the last step to none at its
// end, over the same one row: it never runs back, and its speed peaks a third above the
// steps' a third of the way through.
double ReelSpin::lastStepEase(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u + u * u - u * u * u;
}

double ReelSpin::rowOffset(int reel) const
{
    Q_ASSERT(reel >= 1 && reel <= ReelCount);
    return m_reels[std::size_t(reel - 1)].offset;
}

const WindowStrip &ReelSpin::enteringStrip(int reel) const
{
    Q_ASSERT(reel >= 1 && reel <= ReelCount);
    return m_reels[std::size_t(reel - 1)].entering;
}

unsigned ReelSpin::advanceTo(int steps)
{
    const int before = m_shown;
    m_shown = std::clamp(steps, before, ReelOutcome::spinSteps());
    unsigned scrolled = 0;
    for (int k = 1; k <= ReelCount; ++k) {
        const int last = ReelOutcome::reelSteps(k - 1);
        const int moved = std::min(m_shown, last) - std::min(before, last);
        if (moved <= 0)
            continue;
        m_reels[std::size_t(k - 1)].scrolls += quint32(moved);
        drawWindow(k);
        scrolled |= 1u << (k - 1);
        if (m_sound && m_shown >= last)
            m_sound->playSound(StopSound, true);
    }
    return scrolled;
}

const std::array<WindowStrip, ReelSpin::WindowStrips> &ReelSpin::windowStrips(int reel) const
{
    Q_ASSERT(reel >= 1 && reel <= ReelCount);
    return m_reels[std::size_t(reel - 1)].window;
}

quint32 ReelSpin::scrollCount(int reel) const
{
    Q_ASSERT(reel >= 1 && reel <= ReelCount);
    return m_reels[std::size_t(reel - 1)].scrolls;
}

int ReelSpin::restStop(int reel) const
{
    const Reel &r = m_reels[std::size_t(reel - 1)];
    return m_shown >= ReelOutcome::reelSteps(reel - 1)
               ? ReelOutcome::restStop(r.start, GameTables::SpinLengths[std::size_t(reel - 1)])
               : r.restBefore;
}

int ReelSpin::symbolAt(int reel, int stop)
{
    return ReelStrips::symbolAt(reel - 1, stop);
}

int ReelSpin::blurStop(int reel, int n) const
{
    return stopFrom(mix(m_spinSeed ^ (quint64(reel) << 32) ^ quint64(n)));
}

// Strip row i shows what came in with the spin's step (shown - i), the newest on top.
void ReelSpin::drawWindow(int reel)
{
    Reel &r = m_reels[std::size_t(reel - 1)];
    const int shown = std::min(m_shown, ReelOutcome::reelSteps(reel - 1));
    for (int i = 0; i < WindowStrips; ++i)
        r.window[std::size_t(i)] = stripOfStep(reel, shown - i);
}

// The strip row that comes in with the spin's step (1 the first); up to step 0 the window is
// still the one the reel rested with before.
WindowStrip ReelSpin::stripOfStep(int reel, int step) const
{
    const Reel &r = m_reels[std::size_t(reel - 1)];
    const int length = GameTables::SpinLengths[std::size_t(reel - 1)];
    if (step >= 1) {
        const int symbol = (step - 1) / StripsPerSymbol; // the spin's n-th symbol, from 0
        const int strip = StripsPerSymbol - (step - 1) % StripsPerSymbol;
        const bool fast = length - symbol > SharpSymbols;
        return {fast ? blurStop(reel, symbol) : ReelOutcome::wrapStop(r.start + symbol), strip};
    }
    const int row = -step; // of the window at rest before the spin
    return {ReelOutcome::wrapStop(r.restBefore - 1 - row / StripsPerSymbol), row % StripsPerSymbol + 1};
}
