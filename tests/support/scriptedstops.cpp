// SPDX-License-Identifier: MIT
#include "support/scriptedstops.h"

#include "rules/gametables.h"
#include "rules/randomsource.h"

namespace ScriptedStops {

// Works backwards from the wanted top stops to the random draws that bring them up.
int startFor(int reel, int top)
{
    const int stops = GameTables::StopsPerReel;
    // The remainder can be negative, so stops is added back: top 1 after a spin of 23 gives -2,
    // then 18, start 19.
    return ((top - GameTables::SpinLengths[std::size_t(reel - 1)]) % stops + stops) % stops + 1;
}

std::vector<double> draws(const Tops &tops)
{
    std::vector<double> draws;
    // The 0.5 aims at the middle of a stop's share: start 1 draws 0.025.
    for (int k = 1; k <= GameTables::ReelCount; ++k)
        draws.push_back((startFor(k, tops[std::size_t(k)]) - 1 + 0.5) / GameTables::StopsPerReel);
    return draws;
}

void script(ScriptedRandom &random, const Tops &tops)
{
    random.append(draws(tops));
}

} // namespace ScriptedStops
