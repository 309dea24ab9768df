// SPDX-License-Identifier: MIT
#include "rules/reeloutcome.h"

#include "rules/reelstrips.h"

namespace ReelOutcome {

int wrapStop(int stop)
{
    const int n = GameTables::StopsPerReel;
    return ((stop - 1) % n + n) % n + 1;
}

int restStop(int startStop, int spinLength)
{
    return wrapStop(startStop + spinLength);
}

int stopInRow(int restStop, int row)
{
    return wrapStop(restStop - 1 - row);
}

SymbolWindow window(const StartStops &startStops)
{
    SymbolWindow w {};
    for (int reel = 0; reel < GameTables::ReelCount; ++reel) {
        const int rest = restStop(startStops[std::size_t(reel)], GameTables::SpinLengths[std::size_t(reel)]);
        for (int row = 0; row < GameTables::RowCount; ++row)
            w[std::size_t(reel)][std::size_t(row)] = ReelStrips::symbolAt(reel, stopInRow(rest, row));
    }
    return w;
}

} // namespace ReelOutcome
