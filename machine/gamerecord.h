// SPDX-License-Identifier: MIT
// One finished game as the machine keeps it for the recall screen and the Game History: its
// lines, bet and stops, what each line won, and the double-up that followed.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// One guess of a double-up.
struct GambleGuess
{
    QString guess; // "red", "black", "hearts", "diamonds", "spades", "clubs"
    QString card;  // the suit drawn
    qint32 amountAfter = 0;
};

// One finished game, for the recall screen.
struct GameRecord
{
    QDateTime time;
    int gameType = 0;
    int lines = 1;
    int bet = 1;
    std::array<int, 5> stops {};
    std::array<qint32, 10> lineWins {}; // credits won on lines 1..10 (bet included)
    qint32 total = 0;
    QList<GambleGuess> guesses;
    std::optional<qint32> gambleResult; // what the double-up handed back, if it was taken
    bool interrupted = false;           // finished after a restart
};
