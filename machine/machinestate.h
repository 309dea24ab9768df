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

    static constexpr qint64 BalanceTop = std::numeric_limits<qint32>::max();
    static constexpr qint64 BalanceBottom = std::numeric_limits<qint32>::min();

    explicit MachineState(QObject *parent = nullptr);

    // The values the rules read: lines, bet per line, row order and the line wins.
    GameValues &values() { return m_values; }
    const GameValues &values() const { return m_values; }

    int gameType() const { return m_values.gameType; }
    bool isCredits() const { return m_values.gameType != GameRules::GameTypePercent; }
    Phase phase() const;
    qint64 balance() const { return m_balance; }
    qint64 uncollectedWin() const { return m_uncollectedWin; }
    bool winShown() const { return m_winShown; }
    qint32 lastStake() const { return m_lastStake; }
    qint64 played() const { return m_played; }
    qint64 returned() const { return m_returned; }
    double percent() const { return m_percent; }
    qint32 doubleUpStake() const { return m_doubleUpStake; }
    bool doubleUpOffered() const { return m_doubleUpOffered; }
    bool gambling() const { return m_gambling; }
    // The double-up's figures, held here alone: the win that went in, what is at stake now
    // and the guesses made. The gamble reads them; the books store them.
    qint32 gambleStake() const { return m_gambleStake; }
    qint32 amountInGamble() const { return m_amountInGamble; }
    int gambleGuesses() const { return m_gambleGuesses; }
    qint32 countUpRemaining() const { return m_countUpRemaining; }
    qint32 countUpStep() const { return m_countUpStep; }
    bool autoPlayOn() const { return m_autoPlayOn; }

    // Which actions the machine allows now.
    bool readyToPlay() const { return m_cycle == Phase::Idle; }
    bool canStartGame() const { return readyToPlay() && m_countUpRemaining == 0 && !m_gambling; }
    // While the double-up covers the main screen none of its buttons can be reached.
    bool canChooseBet() const { return readyToPlay() && m_countUpRemaining == 0 && !m_gambling; }
    bool canChooseLines() const { return readyToPlay() && !m_gambling; }
    bool canOpenWindows() const { return readyToPlay() && !m_gambling; } // menu, scorecard
    bool canQuit() const { return readyToPlay() && !m_gambling; }
    bool canSwitchGameType() const;
    bool canTakeDoubleUp() const { return m_doubleUpOffered && !m_gambling; }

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
    bool betChosen() const { return m_betChosen; }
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

    GameValues m_values;
    Phase m_cycle = Phase::Starting;
    Phase m_announced = Phase::Starting; // the phase phaseChanged() last told of
    qint64 m_balance = 0;                // Credits type
    qint64 m_uncollectedWin = 0;         // Credits: not yet in the balance; Percent: the last win, shown only
    bool m_winShown = true;              // the last win is in view from the start; only a game hides it
    qint32 m_lastStake = 0;
    qint64 m_played = 0;   // Percent type
    qint64 m_returned = 0; // counted up in both types, shown in the Percent type
    double m_percent = 0;
    qint32 m_doubleUpStake = 0;
    bool m_doubleUpOffered = false;
    bool m_gambling = false;
    qint32 m_gambleStake = 0;
    qint32 m_amountInGamble = 0;
    int m_gambleGuesses = 0;
    qint32 m_countUpRemaining = 0;
    qint32 m_countUpStep = 0;
    bool m_autoPlayOn = false;
    bool m_betChosen = false;
};
