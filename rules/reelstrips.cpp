// SPDX-License-Identifier: MIT
#include "rules/reelstrips.h"

#include "rules/reeloutcome.h"

namespace ReelStrips {

// Looks up symbols in fixed strips; the first and last reels have equal strips, and so do the
// second and fourth.
const std::array<Strip, GameTables::ReelCount> strips = {{
    {6, 5, 1, 6, 4, 0, 5, 3, 6, 2, 6, 5, 0, 5, 6, 1, 6, 4, 6, 0},
    {3, 4, 0, 5, 3, 4, 1, 4, 3, 4, 2, 6, 3, 4, 0, 4, 3, 4, 1, 4},
    {5, 3, 6, 0, 6, 3, 5, 3, 6, 1, 5, 6, 3, 5, 6, 2, 6, 3, 5, 6},
    {3, 4, 0, 5, 3, 4, 1, 4, 3, 4, 2, 6, 3, 4, 0, 4, 3, 4, 1, 4},
    {6, 5, 1, 6, 4, 0, 5, 3, 6, 2, 6, 5, 0, 5, 6, 1, 6, 4, 6, 0},
}};

// The wrapped stop is lowered by one to index the strip, so stop 1 of reel 0 gives 6.
int symbolAt(int reel, int stop)
{
    if (reel < 0 || reel >= GameTables::ReelCount)
        return 0;
    return strips[std::size_t(reel)][std::size_t(ReelOutcome::wrapStop(stop) - 1)];
}

} // namespace ReelStrips
