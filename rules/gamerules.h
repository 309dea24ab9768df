// SPDX-License-Identifier: MIT
// The game type and the player's choice of lines and bet.
#pragma once

#include <QtGlobal>

namespace GameRules {
constexpr int GameTypeCredits = 0;
constexpr int GameTypePercent = -1;
} // namespace GameRules

struct GameValues
{
    int gameType = GameRules::GameTypeCredits;
    int linesPlayed = 1;
    int betPerLine = 1;

    qint32 stake() const { return qint32(linesPlayed) * betPerLine; }
    friend bool operator==(const GameValues &, const GameValues &) = default;
};
