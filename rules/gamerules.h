// SPDX-License-Identifier: MIT
// The game values shared by the reels, the evaluation and the main window.
#pragma once

#include <QtGlobal>

#include <array>

namespace GameRules {

// Row offset read for a visible row under a row order mode; 0 outside rows 1..3 or modes 1..6.
qint16 mapRow(qint16 row, qint16 mode);

// Which of the twenty linePlates images is the marker of a pay line; 0 for any other line.
qint16 markerIndex(qint16 line);

constexpr qint16 GameTypeCredits = 0;
constexpr qint16 GameTypePercent = -1;

} // namespace GameRules

// Rows of each pay line, entries 1..3 used (index 0 and 4..5 stay 0), filled on first use.
using PayLineRows = std::array<std::array<qint16, 6>, 11>;

// The values every part of the game cycle reads and writes; one instance lives for the run.
struct GameValues
{
    qint16 gameType = GameRules::GameTypeCredits;
    qint16 linesPlayed = 1;
    qint16 betPerLine = 1;
    qint16 rowOrderMode = 0;
    std::array<qint16, 11> lineWins {}; // index 1..10
    PayLineRows payLineRows {};

    qint32 stake() const { return qint32(linesPlayed) * betPerLine; }
};
