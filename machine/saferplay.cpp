// SPDX-License-Identifier: MIT
#include "machine/saferplay.h"

#include <algorithm>

namespace {
template<std::size_t N> int offered(const std::array<int, N> &choices, int value, int fallback)
{
    // Only an exact match passes, with no rounding to a neighbour: a game limit of 25 stays, 30
    // becomes 0.
    return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : fallback;
}
} // namespace

SaferPlaySettings SaferPlaySettings::normalised() const
{
    SaferPlaySettings s = *this;
    s.gameLimit = offered(GameLimits, gameLimit, 0);
    s.lossLimit = offered(LossLimits, lossLimit, 0);
    s.winLimit = offered(WinLimits, winLimit, 0);
    s.realityCheckMinutes = offered(CheckIntervals, realityCheckMinutes, DefaultCheckMinutes);
    return s;
}

AutoPlayWatch::Stop AutoPlayWatch::gameEnded(const SaferPlaySettings &limits, qint64 stake, qint64 win)
{
    ++m_games;
    // Wins offset earlier losses: a stake of 20 with a win of 5 moves the net by -15, and loss()
    // is its negative.
    m_net += win - stake;
    // The order says which the notice names when one game reaches more than one limit.
    if (limits.winLimit > 0 && win >= limits.winLimit)
        return Stop::Win;
    if (lossReached(limits))
        return Stop::Loss;
    if (limits.gameLimit > 0 && m_games >= limits.gameLimit)
        return Stop::Games;
    return Stop::None;
}

AutoPlayWatch::Stop AutoPlayWatch::doubleUpEnded(const SaferPlaySettings &limits, qint64 change)
{
    // Only the loss limit is tested here; a double-up neither counts as a game nor is held against
    // the win limit.
    m_net += change;
    return lossReached(limits) ? Stop::Loss : Stop::None;
}
