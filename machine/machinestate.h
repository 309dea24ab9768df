// SPDX-License-Identifier: MIT
// The machine's money and the state of its game cycle, as plain numbers: the screens show it.
#pragma once

#include "rules/gamerules.h"

#include <QObject>

#include <limits>

// Everything a game settles lives here; the controller moves it, the screens show it, and no
// figure is ever read back from what a screen shows.
class MachineState : public QObject
{
    Q_OBJECT
public:
    // The one phase of the game. Starting: before the main screen is ready. Idle: ready to
    // play. Spinning: the reels turn. EndPause: they rest and the half-second pause runs.
    // CountUp: idle, but the win is still being counted up. DoubleUp: the win is gambled (the
    // gamble's own steps are DoubleUpGamble::Step).
    enum class Phase { Starting, Idle, Spinning, EndPause, CountUp, DoubleUp };
    Q_ENUM(Phase)

    // What leaves the machine when the player takes credits out.
    struct Payout
    {
        qint64 out = 0; // balance and uncollected win together
        qint64 won = 0; // of that, the uncollected win, which the won meter has not seen yet
    };

    // Everything the machine's changes move, as plain values. A change that could not be
    // stored is undone by putting them back.
    struct Figures
    {
        GameValues values;
        Phase cycle = Phase::Starting;
        qint64 balance = 0;        // Credits type
        qint64 uncollectedWin = 0; // Credits: not yet in the balance; Percent: the last win, shown only
        bool winShown = true;      // the last win is in view from the start; only a game hides it
        qint32 lastStake = 0;
        qint64 played = 0;   // Percent type
        qint64 returned = 0; // counted up in both types, shown in the Percent type
        double percent = 0;
        qint32 doubleUpStake = 0;
        bool doubleUpOffered = false;
        bool gambling = false;
        qint32 gambleStake = 0;
        qint32 amountInGamble = 0;
        int gambleGuesses = 0;
        qint32 countUpRemaining = 0;
        qint32 countUpStep = 0;
        bool autoPlayOn = false;
        bool betChosen = false;
        friend bool operator==(const Figures &, const Figures &) = default;
    };

    static constexpr qint64 BalanceTop = std::numeric_limits<qint32>::max();
    static constexpr qint64 BalanceBottom = std::numeric_limits<qint32>::min();

    explicit MachineState(QObject *parent = nullptr);

    // The values the rules read: lines, bet per line, row order and the line wins.
    GameValues &values() { return m_f.values; }
    const GameValues &values() const { return m_f.values; }

    int gameType() const { return m_f.values.gameType; }
    bool isCredits() const { return m_f.values.gameType != GameRules::GameTypePercent; }
    Phase phase() const;
    qint64 balance() const { return m_f.balance; }
    qint64 uncollectedWin() const { return m_f.uncollectedWin; }
    bool winShown() const { return m_f.winShown; }
    qint32 lastStake() const { return m_f.lastStake; }
    qint64 played() const { return m_f.played; }
    qint64 returned() const { return m_f.returned; }
    double percent() const { return m_f.percent; }
    qint32 doubleUpStake() const { return m_f.doubleUpStake; }
    bool doubleUpOffered() const { return m_f.doubleUpOffered; }
    bool gambling() const { return m_f.gambling; }
    // The double-up's figures, held here alone: the win that went in, what is at stake now
    // and the guesses made. The gamble reads them; the books store them.
    qint32 gambleStake() const { return m_f.gambleStake; }
    qint32 amountInGamble() const { return m_f.amountInGamble; }
    int gambleGuesses() const { return m_f.gambleGuesses; }
    qint32 countUpRemaining() const { return m_f.countUpRemaining; }
    qint32 countUpStep() const { return m_f.countUpStep; }
    bool autoPlayOn() const { return m_f.autoPlayOn; }

    // Which actions the machine allows now.
    bool readyToPlay() const { return m_f.cycle == Phase::Idle; }
    bool canStartGame() const { return readyToPlay() && m_f.countUpRemaining == 0 && !m_f.gambling; }
    // While the double-up covers the main screen none of its buttons can be reached.
    bool canChooseBet() const { return readyToPlay() && m_f.countUpRemaining == 0 && !m_f.gambling; }
    bool canChooseLines() const { return readyToPlay() && !m_f.gambling; }
    bool canOpenWindows() const { return readyToPlay() && !m_f.gambling; } // menu, scorecard
    bool canQuit() const { return readyToPlay() && !m_f.gambling; }
    bool canSwitchGameType() const;
    bool canTakeDoubleUp() const { return m_f.doubleUpOffered && !m_f.gambling; }

    // Switches the game type and zeroes the shown numbers; refused (false) while a game, its
    // end pause, a count-up or a double-up is under way. Leaving the Credits type pays out
    // what the player holds, as a take-out would, so no credit is dropped.
    bool setGameType(int type, Payout *payout = nullptr);

    // Puts back a balance and an uncollected win kept from an earlier run (Credits type). A
    // balance is held within the 32-bit limits; a negative win counts as none.
    void restoreCredits(qint64 balance, qint64 uncollectedWin);

    // The double-up offer of the last game, as it stood when the last run ended.
    void restoreOffer(qint32 stake);
    // The stake of the last game, shown again as it was when the last run ended.
    void restoreLastStake(qint32 stake);

    // Credits in from the Player Menu; refused when the balance could not hold them.
    bool addCredits(qint64 amount);
    // Everything the player holds leaves the machine; nothing in the Percent type. The
    // double-up offer on show goes with it; a game in its end pause still offers its win.
    Payout takeOut();
    // Moves the uncollected win into the balance, as far as the 32-bit top lets it; returns
    // the credits moved. Only a win actually moved withdraws the double-up offer on show.
    qint64 collectWin();

    void setLines(int lines);
    // `chosen`: the bet is marked on the screen. A fresh machine plays at the first bet with
    // none marked until the player or the last game chooses one.
    void setBet(int bet, bool chosen = true);
    bool betChosen() const { return m_f.betChosen; }
    void setAutoPlay(bool on);
    // The game cycle's own step: Starting, Idle, Spinning or EndPause. The count-up and the
    // double-up follow from the figures.
    void setPhase(Phase phase);

    // A game starts: its stake is taken (or counted as played) and the last win is hidden.
    void startGame(qint32 stake);
    // A game found unfinished at start spins again; its stake was taken before.
    void resumeGame(qint32 stake);
    // The reels rest; win is what the evaluation priced the played lines at.
    void reelsStopped(qint32 win);
    // The end of the pause: the win is shown and counted up, the double-up offered.
    void endGame(qint32 win);

    void startCountUp(qint32 credits);
    // One count-up step; false once the count-up has ended (the percent follows then).
    bool countUpTick();
    void updatePercent();

    // The offered win goes to the double-up; returns its stake.
    qint32 beginDoubleUp();
    // A guess is settled: this much is at stake now.
    void gambleGuessed(qint32 amountAfter);
    // The double-up hands back amount (0 when lost).
    void endDoubleUp(qint32 amount);

    const Figures &figures() const { return m_f; }
    // Changes made while held are not told: a change is shown only once it is stored. release()
    // tells of what moved, the new phase first; putBack() undoes a held change untold.
    void hold() { ++m_held; }
    void release();
    void putBack(const Figures &figures);

signals:
    // The phase moved on; the figures that moved it are in place.
    void phaseChanged(MachineState::Phase phase);
    void changed();

private:
    // Tells of a change, and of a new phase first when it moved on.
    void announce();
    void withdrawDoubleUp();
    // Withdraws the offer on show, if any: its win has just been paid out or collected.
    void withdrawOfferShown();

    Figures m_f;
    Phase m_announced = Phase::Starting; // the phase phaseChanged() last told of
    int m_held = 0;
};
