// SPDX-License-Identifier: MIT
// The pay table, and the pricing of the ten pay lines of a symbol window.
#pragma once

#include "rules/reeloutcome.h"
#include "rules/symbol.h"

#include <array>

// What a game's window pays.
struct LineWins
{
    std::array<int, GameTables::LineCount> perCredit {};  // every line's pay per credit bet, lines 1..10
    std::array<qint32, GameTables::LineCount> credits {}; // the played lines' wins at the bet
    qint32 total = 0;                                     // the played lines together

    bool won(int line) const
    {
        return line >= 1 && line <= GameTables::LineCount && credits[std::size_t(line - 1)] > 0;
    }
};

namespace LineEvaluator {

// 3 when all three symbols match, 2 when the first two do, otherwise 1.
int matchCount(int a, int b, int c);

// The pay table: credits per credit bet for count matching symbols from the outer reel.
int pay(int symbol, int count);

// The pay of line 1..10 per credit bet from its three symbols, outer reel first.
int linePay(int line, int s1, int s2, int s3);

// The three symbols a line reads, outer reel first.
std::array<int, 3> lineSymbols(const SymbolWindow &window, int line);

// Prices every line; the first linesPlayed lines are won at betPerLine.
LineWins evaluate(const SymbolWindow &window, int linesPlayed, int betPerLine);

} // namespace LineEvaluator
