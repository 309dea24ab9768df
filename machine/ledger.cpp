// SPDX-License-Identifier: MIT
#include "machine/ledger.h"

#include "machine/machinestore.h"
#include "machine/settingsstore.h"

#include <algorithm>

namespace Ledger {
namespace {
using Figures = MachineState::Figures;
using Phase = MachineState::Phase;

bool idle(const Figures &f)
{
    return f.cycle == Phase::Idle && f.countUpRemaining == 0 && !f.gambling;
}

// The step to next, with the meters' change in its books.
Step step(GameState next, const MeterChange &meters)
{
    next.books = booked(next, meters);
    return {std::move(next), meters};
}

// What the uncollected win can add to the balance without carrying it past its 32-bit top.
qint64 collectable(const Figures &f)
{
    return std::clamp<qint64>(MachineState::BalanceTop - f.balance, 0, f.uncollectedWin);
}

// Moves what it can of the uncollected win into the balance; the credits moved.
qint64 collect(Figures &f)
{
    if (!f.isCredits())
        return 0;
    const qint64 moved = collectable(f);
    if (moved <= 0)
        return 0;
    f.balance += moved;
    f.uncollectedWin -= moved;
    // The win is in the balance now; staking it in the double-up would pay it twice.
    f.withdrawOfferShown();
    return moved;
}
} // namespace

MeterTotals booked(const GameState &s, const MeterChange &change)
{
    MeterTotals books = s.books;
    const MeterFigures before = books.figures();
    books.in = addSaturated(books.in, change.in);
    books.out = addSaturated(books.out, change.out);
    books.played = addSaturated(books.played, change.played);
    books.won = addSaturated(books.won, change.won);
    books.games = addSaturated(books.games, change.games);
    if (books.figures() != before) {
        // Numbered, with the figures before it, so a meter file one change behind is told
        // from one further behind.
        books.before = before;
        books.change = addSaturated(books.change, 1);
    }
    const Figures &f = s.machine;
    books.stake = s.game && f.isCredits() ? s.game->stake : 0;
    books.held = f.isCredits() ? f.uncollectedWin + (f.gambling ? f.amountInGamble : 0) : 0;
    return books;
}

Result addCredits(const GameState &s, qint64 amount)
{
    const qint64 balance = s.machine.balance + amount;
    // Credits the balance could not hold are not taken in at all, so the meter never records
    // credits that are not there.
    if (!s.machine.isCredits() || amount < 0 || balance > MachineState::BalanceTop)
        return std::nullopt;
    GameState next = s;
    next.machine.balance = balance;
    return step(next, {.in = amount});
}

Result takeOut(const GameState &s)
{
    // The Percent type holds no credits, and its play never reaches the meters.
    if (!s.machine.isCredits())
        return std::nullopt;
    GameState next = s;
    Figures &f = next.machine;
    const MeterChange paid {.out = f.balance + f.uncollectedWin, .won = f.uncollectedWin};
    f.balance = 0;
    f.uncollectedWin = 0;
    // A game in its end pause still offers its win: it is the game's, not the player's yet.
    f.withdrawOfferShown();
    return step(next, paid);
}

void setGameType(Figures &f, int type)
{
    f.lastStake = 0;
    f.uncollectedWin = 0;
    f.balance = 0;
    f.played = 0;
    f.returned = 0;
    f.percent = 0;
    f.withdrawDoubleUp();
    f.values.gameType = type == GameRules::GameTypePercent ? GameRules::GameTypePercent : GameRules::GameTypeCredits;
}

Result switchGameType(const GameState &s, int type)
{
    const Figures &f = s.machine;
    if (!(f.cycle == Phase::Starting || idle(f)))
        return std::nullopt;
    GameState next = s;
    // The meters hear of a switch only when it paid credits out.
    MeterChange paid;
    if (f.isCredits())
        paid = {.out = f.balance + f.uncollectedWin, .won = f.uncollectedWin};
    setGameType(next.machine, type);
    return step(next, paid);
}

Result collectWin(const GameState &s)
{
    GameState next = s;
    const qint64 won = collect(next.machine);
    if (won == 0)
        return std::nullopt;
    return step(next, {.won = won});
}

Result startGame(const GameState &s, const GameInFlight &game)
{
    const Figures &f = s.machine;
    const bool credits = f.isCredits();
    if (!idle(f) || s.game || game.stake != qint32(game.lines) * game.bet || game.stake <= 0
        || (credits && f.balance + collectable(f) < game.stake))
        return std::nullopt;
    GameState next = s;
    Figures &n = next.machine;
    // The pending win joins the balance in the same change (Credits type only).
    const qint64 won = collect(n);
    n.withdrawDoubleUp();
    n.cycle = Phase::Spinning;
    n.winShown = false;
    n.lastStake = game.stake;
    if (credits)
        n.balance -= game.stake;
    else
        n.played += game.stake;
    n.countUpRemaining = 0;
    n.updatePercent();
    next.game = game;
    next.resumed = false;
    return step(next, {.played = credits ? game.stake : 0, .won = won, .games = 1});
}

GameState resumeGame(const GameState &s, const GameInFlight &game)
{
    GameState next = s;
    Figures &f = next.machine;
    f.values.linesPlayed = game.lines;
    f.values.betPerLine = game.bet;
    f.betChosen = true;
    f.withdrawDoubleUp();
    f.cycle = Phase::Spinning;
    f.winShown = false;
    f.lastStake = game.stake;
    next.game = game;
    next.resumed = true;
    return next;
}

Result endGame(const GameState &s, qint32 win, const std::array<qint32, 10> &lineWins, const QDateTime &now)
{
    GameState next = s;
    if (const std::optional<GameInFlight> &game = s.game) {
        GameRecord r;
        r.time = now;
        r.gameType = s.machine.values.gameType;
        r.lines = game->lines;
        r.bet = game->bet;
        r.stops = game->stops;
        r.lineWins = lineWins;
        r.total = win;
        r.interrupted = s.resumed;
        next.history << r;
        while (next.history.size() > MachineStore::HistorySize)
            next.history.removeFirst();
        // Counted with the books of the game's end, in the same write.
        next.play.allTime.addGame(r.lines, r.bet, win);
        next.play.session.addGame(r.lines, r.bet, win);
        next.play.history.add(next.play.session);
    }
    Figures &f = next.machine;
    if (win > 0) {
        f.startCountUp(win);
        // A part held back at the balance's top is kept: the new win joins it.
        f.uncollectedWin = f.isCredits() ? f.uncollectedWin + win : win;
        f.winShown = true;
    }
    f.doubleUpOffered = f.doubleUpStake > 0;
    f.cycle = Phase::Idle;
    next.game.reset();
    next.resumed = false;
    return step(next, {});
}

Result beginDoubleUp(const GameState &s)
{
    const Figures &f = s.machine;
    if (!f.doubleUpOffered || f.gambling)
        return std::nullopt;
    GameState next = s;
    Figures &n = next.machine;
    const qint32 stake = n.doubleUpStake;
    // The win no longer counts as returned: what its count-up has added comes off, and the
    // rest is never added. The double-up's amount is counted up in its place when it ends.
    // A win offered again after a restart was never counted up in this run: nothing of it is
    // taken off, and the return never reads below nothing.
    n.returned = std::max<qint64>(0, n.returned - (stake - std::min(n.countUpRemaining, stake)));
    n.countUpRemaining = 0;
    if (n.isCredits())
        n.uncollectedWin -= stake;
    n.gambleStake = stake;
    n.amountInGamble = stake;
    n.gambleGuesses = 0;
    n.gambling = true;
    n.withdrawDoubleUp();
    return step(next, {});
}

Result gambleGuessed(const GameState &s, const QString &guess, const QString &card, qint32 amountAfter)
{
    if (!s.machine.gambling)
        return std::nullopt;
    GameState next = s;
    next.machine.amountInGamble = amountAfter;
    ++next.machine.gambleGuesses;
    if (!next.history.isEmpty())
        next.history.last().guesses << GambleGuess {guess, card, amountAfter};
    return step(next, {});
}

void addDoubleUp(PlayRecord &play, qint64 change)
{
    play.allTime.addDoubleUp(change);
    play.session.addDoubleUp(change);
    // The plot's last point is the game's: it shows what its double-up made of it.
    play.history.amendLast(play.session);
}

Result endDoubleUp(const GameState &s, qint32 amount)
{
    if (!s.machine.gambling)
        return std::nullopt;
    GameState next = s;
    Figures &f = next.machine;
    const qint64 stake = f.gambleStake;
    f.gambling = false;
    f.gambleStake = 0;
    f.amountInGamble = 0;
    f.gambleGuesses = 0;
    f.startCountUp(amount);
    // In the Percent type the shown win stays the game's own; nothing there is money.
    if (f.isCredits())
        f.uncollectedWin += amount;
    if (!next.history.isEmpty())
        next.history.last().gambleResult = amount;
    addDoubleUp(next.play, qint64(amount) - stake);
    return step(next, {});
}

Result resetStatistics(const GameState &s)
{
    GameState next = s;
    next.play.allTime = {};
    next.play.session = {};
    next.play.history.clear();
    return step(next, {});
}

Result endSession(const GameState &s)
{
    GameState next = s;
    next.play.open = false;
    return step(next, {});
}

void restoreCredits(Figures &f, qint64 balance, qint64 uncollectedWin)
{
    if (!f.isCredits())
        return;
    f.balance = std::clamp(balance, MachineState::BalanceBottom, MachineState::BalanceTop);
    f.uncollectedWin = std::max<qint64>(0, uncollectedWin);
}

void restoreOffer(Figures &f, qint32 stake)
{
    f.doubleUpStake = stake;
    f.doubleUpOffered = stake > 0;
    f.winShown = true;
}
} // namespace Ledger
