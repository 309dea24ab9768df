// SPDX-License-Identifier: MIT
// Every timed rule of the session runs on its game clock; in the tests that clock moves by
// hand. These move it on, wake by wake, through what the session waits for.
#pragma once

#include "machine/gamesession.h"

namespace SessionClock {
// Fires the clock's wakes in order while `waiting` holds; false when nothing more was pending
// or the limit was reached first.
template<typename Waiting> bool runWhile(ManualClock &clock, Waiting waiting, int limit = 10'000)
{
    for (int wakes = 0; waiting(); ++wakes) {
        if (wakes == limit || !clock.fireNext())
            return false;
    }
    return true;
}

// The reels come to rest.
inline bool spin(const GameSession &session, ManualClock &clock)
{
    return runWhile(clock, [&] { return session.spinning(); });
}

// The pause after the reels rest ends: the win is shown and offered.
inline bool endPause(const GameSession &session, ManualClock &clock)
{
    return runWhile(clock, [&] { return session.phase() == GameSession::Phase::EndPause; });
}

// The win's count-up ends.
inline bool countUp(const GameSession &session, ManualClock &clock)
{
    return runWhile(clock, [&] { return session.machine().countUpRemaining() > 0; });
}

// A guess's card is revealed and turned back: the gamble waits for the next choice, or it
// has ended by itself.
inline bool revealCard(GameSession &session, ManualClock &clock)
{
    const DoubleUpGamble &gamble = session.doubleUp();
    return runWhile(clock, [&] {
        return gamble.step() == DoubleUpGamble::Step::Revealing || gamble.step() == DoubleUpGamble::Step::Result;
    });
}

// What is due now runs, as the event loop's next turn would run it: autoplay's next game.
inline bool due(ManualClock &clock)
{
    return clock.fireDueNow();
}
} // namespace SessionClock
