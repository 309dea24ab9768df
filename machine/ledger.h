// SPDX-License-Identifier: MIT
// The rules of the money: every action that moves credits or an outcome, as a pure function
// of the game's state. Each gives the next state and what the meters record, or refuses; the
// books store the next state and only then put it in place. No file, no clock, no signal.
#pragma once

#include "machine/machinestate.h"

#include <QDateTime>

#include <array>
#include <optional>

// How much each meter grows in one change.
struct MeterChange
{
    qint64 in = 0, out = 0, played = 0, won = 0;
    qint64 games = 0;
    friend bool operator==(const MeterChange &, const MeterChange &) = default;
};

namespace Ledger {
struct Step
{
    GameState next;
    MeterChange meters;
};
using Result = std::optional<Step>;

// Credits in from the Player Menu (Credits type); refused when the balance could not hold them.
Result addCredits(const GameState &s, qint64 amount);
// Everything the player holds leaves the machine: the balance and the uncollected win, which
// the won meter sees as it goes. Refused in the Percent type, which holds none.
Result takeOut(const GameState &s);
// The other game type, the shown numbers zeroed; leaving the Credits type pays out what the
// player holds, as a take-out would. Refused while a game, its pause, a count-up or a
// double-up is under way.
Result switchGameType(const GameState &s, int type);
// The uncollected win joins the balance, as far as its 32-bit top lets it; none when nothing
// would move.
Result collectWin(const GameState &s);
// A game starts with these stops at the lines and bet chosen: the pending win joins the
// balance (Credits type), the stake is taken (or counted as played) and the game counted.
// Refused unless the machine is idle with nothing counting up or gambled, the stake is the
// lines by the bet, and the balance with the win it can collect pays the stake.
Result startGame(const GameState &s, const GameInFlight &game);
// A game found in flight at the start spins again at its own lines and bet; its stake was
// taken before, so nothing is stored for it.
GameState resumeGame(const GameState &s, const GameInFlight &game);
// The pause after the game in flight is over: the win is shown and counted up, the double-up
// offered, and the game joins the history and the player's figures.
Result endGame(const GameState &s, qint32 win, const std::array<qint32, 10> &lineWins, const QDateTime &now);
// The offered win goes to the double-up.
Result beginDoubleUp(const GameState &s);
// A guess is settled: this much is at stake now.
Result gambleGuessed(const GameState &s, const QString &guess, const QString &card, qint32 amountAfter);
// The double-up hands back amount (0 when lost).
Result endDoubleUp(const GameState &s, qint32 amount);
// The player's figures start again; the meters and the books stay.
Result resetStatistics(const GameState &s);
// The program ends in order: the next start begins a new session.
Result endSession(const GameState &s);

// The books after a change: each meter grown by its amount (held at the 64-bit limits), the
// change numbered with the figures before it when any moved, and the stake in flight and
// what is held outside the balance as the state has them.
MeterTotals booked(const GameState &s, const MeterChange &change);

// What a start puts back from the stored files.
void restoreCredits(MachineState::Figures &f, qint64 balance, qint64 uncollectedWin);
void restoreOffer(MachineState::Figures &f, qint32 stake);
// A game type as a start finds it: the shown numbers zeroed, nothing paid.
void setGameType(MachineState::Figures &f, int type);
// A double-up ended, or was settled at a start: what it made of the game's win.
void addDoubleUp(PlayRecord &play, qint64 change);
} // namespace Ledger
