// SPDX-License-Identifier: MIT
// Reel stops chosen by the test: the draws that bring every reel to rest with a chosen stop in
// its top row, for a scripted random source.
#pragma once

#include <array>
#include <vector>

class ScriptedRandom;

// Stops of each reel left in the top row after a spin (index 1..5; 0 is unused).
using Tops = std::array<int, 6>;

// Outcomes with known wins.
namespace Outcome {
inline constexpr Tops NoWin = {0, 1, 1, 1, 1, 2};
inline constexpr Tops Line1Pays5 = {0, 6, 1, 1, 4, 16};  // cherries, cherries on line 1 only
inline constexpr Tops Line1Pays2 = {0, 6, 2, 1, 3, 2};   // cherries on line 1 only
inline constexpr Tops Line6Pays2 = {0, 1, 1, 1, 14, 19}; // cherries from reel 5 on line 6 only
inline constexpr Tops Lines1289 = {0, 1, 12, 5, 10, 20}; // 1: 20, 2: 10, 8: 5, 9: 2
} // namespace Outcome

namespace ScriptedStops {

// The start stop (1..20) from which reel k (1..5) spins to rest with top in its top row.
int startFor(int reel, int top);

// The draws of one game's spin, reel 1 first, that leave these stops in the top row.
std::vector<double> draws(const Tops &tops);

// Appends them to the source: the next game stops there.
void script(ScriptedRandom &random, const Tops &tops);

} // namespace ScriptedStops
