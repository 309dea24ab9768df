// SPDX-License-Identifier: MIT
// Where the reels come to rest and how long they turn, worked out from the start stops alone,
// before any reel moves.
#pragma once

#include "rules/gametables.h"

#include <QString>

#include <array>
#include <functional>

// The symbols left in view: [reel][row], reel 0 leftmost, row 0 on top.
using SymbolWindow = std::array<std::array<int, GameTables::RowCount>, GameTables::ReelCount>;

// A game's start stop for each reel, 1..20.
using StartStops = std::array<int, GameTables::ReelCount>;

namespace ReelOutcome {

// A reel turns one of a symbol's four strip rows a step.
inline constexpr int StepsPerSymbol = 4;

// Stop numbers run 1..20 and wrap round.
int wrapStop(int stop);

// The stop a reel's count stands at once it has turned past spinLength symbols from start;
// its top row then shows the stop before it, the middle and bottom rows the two before that.
int restStop(int startStop, int spinLength);

// The stop shown in a row (0 top) of a reel resting at restStop.
int stopInRow(int restStop, int row);

// What the five reels show once a game started at these stops has ended.
SymbolWindow window(const StartStops &startStops);

// The steps reel 0..4 turns in a game, and the steps of the whole spin: the last reel's, the
// longest.
int reelSteps(int reel);
int spinSteps();

// The symbol in row 1 (top) .. 3 of reel 0..4 resting at restStop; any other row ends the
// program.
int result(int reel, int restStop, int row);

// The text shown before the program ends on a bad row.
QString offsetOutOfRangeMessage(int offset);
// Called with that text; it must not return. The default prints it and exits.
using FatalHandler = std::function<void(const QString &)>;
void setFatalHandler(FatalHandler handler);

} // namespace ReelOutcome
