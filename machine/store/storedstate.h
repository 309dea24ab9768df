// SPDX-License-Identifier: MIT
// What Machine.ini and the meter files hold, as plain values.
#pragma once

#include "machine/gamerecord.h"
#include "machine/playfigures.h"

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

// The four credit meters and the games count: what the meter files hold.
struct MeterFigures
{
    qint64 in = 0;
    qint64 out = 0;
    qint64 played = 0;
    qint64 won = 0;
    qint64 games = 0;
    friend bool operator==(const MeterFigures &, const MeterFigures &) = default;
};

// The books: the meters and the games count as they stand after a change. Written with the
// machine's state before the meter files, so a write the meter files missed can be completed.
// They also record the stake of the game in flight and what the player holds outside the
// balance (the uncollected win and any amount in a double-up), so a hand edit of those figures
// is found at the next start, and the number of the changes that moved the meters with the
// figures before the last of them, so a meter file one change behind is told from one that
// is further behind or ahead.
struct MeterTotals : MeterFigures
{
    qint64 stake = 0;
    std::optional<qint64> held;
    qint64 change = 0;
    std::optional<MeterFigures> before;

    const MeterFigures &figures() const { return *this; }
    // What the books say the balance is: in - out - played + won.
    qint64 balance() const { return in - out - played + won; }
    friend bool operator==(const MeterTotals &, const MeterTotals &) = default;
};

struct MachineSnapshot
{
    int gameType = 0;
    qint64 balance = 0;
    qint64 uncollectedWin = 0;
    std::optional<GameInFlight> game;
    std::optional<GambleInFlight> gamble;
    std::optional<MeterTotals> meters;
    QList<GameRecord> history; // newest last, at most MachineStore::HistorySize
    qint32 offer = 0;          // the double-up offer that stood (its stake), 0 when none
    // The player's figures and session. Not money: they have a check value of their own, and
    // figures that fail it or make no sense are read as none (and logged), never touching
    // the figures above.
    PlayRecord play;

    // load(): whether the file's check value fits it. Since the fourth format it covers every
    // byte of the file; in the second and third, the money's figures.
    bool sealed = false;
    // load(): the format that wrote the file (1 the first, MachineStore::Format the current
    // one; above it, a newer game's, which is not read), 0 when there is no file, -1 when
    // no format can be told.
    int format = 0;
    // load(): the system could not read the file just now (its reason): not damage, and
    // nothing else in the snapshot counts.
    QString unreadable;
    // load(): why the session's plot could not be read (it starts afresh); empty when it
    // could, or when there is none.
    QString plotDamage;
    // load(): why the file cannot be believed (a figure that is not whole, a section or a
    // check value missing or added, a check value that does not fit); empty when it can.
    QString damage;
};
