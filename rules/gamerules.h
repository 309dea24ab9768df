// SPDX-License-Identifier: MIT
// The game type and the player's choice of lines and bet.
#pragma once

#include <QtGlobal>

namespace GameRules {
constexpr qint16 GameTypeCredits = 0;
constexpr qint16 GameTypePercent = -1;
} // namespace GameRules

struct GameValues
{
    qint16 gameType = GameRules::GameTypeCredits;
    qint16 linesPlayed = 1;
    qint16 betPerLine = 1;

    qint32 stake() const { return qint32(linesPlayed) * betPerLine; }
};
