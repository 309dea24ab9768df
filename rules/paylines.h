// SPDX-License-Identifier: MIT
// The ten pay lines: where each reads its symbols, where its marker plate stands and where its
// stroke is drawn over the reels. The evaluation, the strokes and the markers all read this one
// table.
#pragma once

#include <QLineF>
#include <QPoint>

#include <array>

struct PayLine
{
    int number = 0;              // 1..10, as the player knows it
    std::array<int, 3> reels {}; // the reels read, outer reel first, 0 = leftmost
    std::array<int, 3> rows {};  // the row read on each of those reels, 0 = top
    int markerSlot = 0;          // which of the twenty plate places (0..19) shows its marker
    QPoint marker;               // where that marker stands in the playing area
    QLineF stroke;               // the win stroke, in the reel window's logical pixels
    bool richBars = false;       // three bars pay more on this line, and it is drawn in blue
};

namespace PayLines {

// Lines 1..5 lie on reels 1..3 read from the left (the gold half), lines 6..10 on reels 3..5
// read from the right (the silver half).
const std::array<PayLine, 10> &all();

// Line 1..10; an empty line for any other number.
const PayLine &line(int number);

} // namespace PayLines
