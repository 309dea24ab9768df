// SPDX-License-Identifier: MIT
// Where the reels come to rest, worked out from the start stops alone, before any reel moves.
#pragma once

#include "rules/gametables.h"

#include <array>

// The symbols left in view: [reel][row], reel 0 leftmost, row 0 on top.
using SymbolWindow = std::array<std::array<int, GameTables::RowCount>, GameTables::ReelCount>;

// A game's start stop for each reel, 1..20.
using StartStops = std::array<int, GameTables::ReelCount>;

namespace ReelOutcome {

// Stop numbers run 1..20 and wrap round.
int wrapStop(int stop);

// The stop a reel's count stands at once it has turned past spinLength symbols from start;
// its top row then shows the stop before it, the middle and bottom rows the two before that.
int restStop(int startStop, int spinLength);

// The stop shown in a row (0 top) of a reel resting at restStop.
int stopInRow(int restStop, int row);

// What the five reels show once a game started at these stops has ended.
SymbolWindow window(const StartStops &startStops);

} // namespace ReelOutcome
