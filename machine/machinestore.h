// SPDX-License-Identifier: MIT
// The machine's own stored file: what the player holds, the game and the double-up in
// flight, the meters as they stood after the last change, and the last ten games.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// A game whose stake is taken and whose win is not paid yet.
struct GameInFlight
{
    qint32 stake = 0;
    int lines = 1;
    int bet = 1;
    std::array<int, 5> stops {}; // the start stop drawn for each reel, 1..20
};

// A win in the double-up: the amount at stake now and how many guesses were made.
struct GambleInFlight
{
    qint32 amount = 0;
    qint32 guesses = 0;
};

// The four credit meters and the games count as they stand after a change. Written with the
// machine's state before the meter files, so a write the meter files missed can be completed.
struct MeterTotals
{
    qint64 in = 0;
    qint64 out = 0;
    qint64 played = 0;
    qint64 won = 0;
    qint64 games = 0;
};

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

struct MachineSnapshot
{
    int gameType = 0;
    qint64 balance = 0;
    qint64 uncollectedWin = 0;
    std::optional<GameInFlight> game;
    std::optional<GambleInFlight> gamble;
    std::optional<MeterTotals> meters;
    QList<GameRecord> history; // newest last, at most HistorySize
};

class MachineStore
{
public:
    static constexpr int HistorySize = 10;
    static inline const QString Application = QStringLiteral("Machine");

    // $XDG_CONFIG_HOME/farrowind/Machine.ini
    static QString filePath();

    // Replaces the whole file at once and syncs it; false (and a warning) when it could not
    // be written. The caller carries on either way.
    bool save(const MachineSnapshot &snapshot);

    // What the file holds. A damaged or hand-edited figure is logged and read as 0, and never
    // makes credits. Whatever the file says: the game type is 0 or -1; the balance is held
    // within the 32-bit limits; the uncollected win is 0 to the 32-bit top; a game in flight
    // has 1, 3, 5, 7 or 10 lines, a bet of 1, 2, 5, 10 or 20, the stake lines x bet and stops
    // 1..20, or it is dropped; a double-up in flight has an amount of 0 or more and 0 to 5
    // guesses; the history holds at most HistorySize games, each with such lines, bet and
    // stops and no negative win or amount.
    MachineSnapshot load() const;
};
