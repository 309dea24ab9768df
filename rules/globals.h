// SPDX-License-Identifier: MIT
// The game values shared by the reels, the evaluation and the main window.
#pragma once

#include <QtGlobal>

#include <array>

namespace Globals {

// Row offset read for a visible row under a row order mode; 0 outside rows 1..3 or modes 1..6.
qint16 MapRow(qint16 row, qint16 mode);

// Which of the twenty imgPay images is the marker of a pay line; 0 for any other line.
qint16 MarkerIndex(qint16 line);

constexpr qint16 GameTypeCredits = 0;
constexpr qint16 GameTypePercent = -1;

} // namespace Globals

// Rows of each pay line, entries 1..3 used (index 0 and 4..5 stay 0), filled on first use.
using PayLineRows = std::array<std::array<qint16, 6>, 11>;

// The values every part of the game cycle reads and writes; one instance lives for the run.
struct GameValues
{
    qint16 GameType = Globals::GameTypeCredits;
    qint16 LinesPlayed = 1;
    qint16 BetPerLine = 1;
    qint16 RowOrderMode = 0;
    std::array<qint16, 11> LineWins {}; // index 1..10
    PayLineRows PayLineTable {};

    qint32 stake() const { return qint32(LinesPlayed) * BetPerLine; }
};
