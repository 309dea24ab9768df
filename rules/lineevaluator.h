// SPDX-License-Identifier: MIT
// Reading the ten pay lines of a finished spin and pricing them with the pay table.
#pragma once

#include "rules/gamerules.h"

#include <array>

class Reels;

namespace Symbol {
constexpr qint16 SingleBar = 0;
constexpr qint16 DoubleBar = 1;
constexpr qint16 TripleBar = 2;
constexpr qint16 Bell = 3;
constexpr qint16 Cherries = 4;
constexpr qint16 Plum = 5;
constexpr qint16 Orange = 6;
constexpr bool isBar(qint16 s) { return s >= SingleBar && s <= TripleBar; }
} // namespace Symbol

class LineEvaluator
{
public:
    explicit LineEvaluator(GameValues &values);

    static qint16 matchCount(qint16 a, qint16 b, qint16 c);
    // The pay of a line per credit bet from its three symbols, outer reel first.
    qint16 linePay(qint16 line, qint16 s1, qint16 s2, qint16 s3);

    void setUpPayLines();
    void setUpPayTable();
    qint16 pay(qint16 symbol, qint16 count) const;
    void readLineSymbols(const Reels &reels);
    // Prices all ten lines into lineWins; returns the win of the played lines in credits,
    // which the machine offers to the double-up as its stake.
    qint32 evaluate(const Reels &reels);

    // Symbol at position 1..3 of line 1..10 after the last reading.
    qint16 lineSymbol(int line, int position) const { return m_lineSymbols[line][position]; }

private:
    GameValues &m_values;
    std::array<std::array<qint16, 6>, 11> m_lineSymbols {};
    std::array<std::array<qint16, 4>, 7> m_payTable {};
    bool m_payTableReady = false;
};
