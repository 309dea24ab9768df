// SPDX-License-Identifier: MIT
// The game's state as one value, and the object that holds it for the screens: they read it
// and hear of each change; only the books (MachineAccounts) put a new state in place, one the
// ledger worked out and the store holds.
#pragma once

#include "machine/store/storedstate.h"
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

        bool isCredits() const { return values.gameType != GameRules::GameTypePercent; }
        // A count-up of credits begins; one still running is replaced (what it had not added
        // yet is dropped).
        void startCountUp(qint32 credits);
        // The Percent type's return, once something was played.
        void updatePercent();
        void withdrawDoubleUp();
        // Withdraws the offer on show, if any: its win has just been paid out or collected.
        void withdrawOfferShown();
    };

    // The whole game as one value: the figures above, the game in flight, the last games,
    // the player's figures and session, and the books. What moves money is changed only by
    // the ledger's steps, each stored before it is adopted here.
    struct State
    {
        Figures machine;
        std::optional<GameInFlight> game;
        QList<GameRecord> history; // oldest first
        PlayRecord play;
        MeterTotals books;
        bool resumed = false; // the game in flight was found at the start
    };

    static constexpr qint64 BalanceTop = std::numeric_limits<qint32>::max();
    static constexpr qint64 BalanceBottom = std::numeric_limits<qint32>::min();

    explicit MachineState(QObject *parent = nullptr);

    // The values the rules read: lines, bet per line, row order and the line wins.
    GameValues &values() { return m_s.machine.values; }
    const GameValues &values() const { return m_s.machine.values; }

    int gameType() const { return m_s.machine.values.gameType; }
    bool isCredits() const { return m_s.machine.isCredits(); }
    Phase phase() const;
    qint64 balance() const { return m_s.machine.balance; }
    qint64 uncollectedWin() const { return m_s.machine.uncollectedWin; }
    bool winShown() const { return m_s.machine.winShown; }
    qint32 lastStake() const { return m_s.machine.lastStake; }
    qint64 played() const { return m_s.machine.played; }
    qint64 returned() const { return m_s.machine.returned; }
    double percent() const { return m_s.machine.percent; }
    qint32 doubleUpStake() const { return m_s.machine.doubleUpStake; }
    bool doubleUpOffered() const { return m_s.machine.doubleUpOffered; }
    bool gambling() const { return m_s.machine.gambling; }
    // The double-up's figures, held here alone: the win that went in, what is at stake now
    // and the guesses made. The gamble reads them; the books store them.
    qint32 gambleStake() const { return m_s.machine.gambleStake; }
    qint32 amountInGamble() const { return m_s.machine.amountInGamble; }
    int gambleGuesses() const { return m_s.machine.gambleGuesses; }
    qint32 countUpRemaining() const { return m_s.machine.countUpRemaining; }
    qint32 countUpStep() const { return m_s.machine.countUpStep; }
    bool autoPlayOn() const { return m_s.machine.autoPlayOn; }

    // Which actions the machine allows now.
    bool readyToPlay() const { return m_s.machine.cycle == Phase::Idle; }
    bool canStartGame() const { return readyToPlay() && m_s.machine.countUpRemaining == 0 && !m_s.machine.gambling; }
    // While the double-up covers the main screen none of its buttons can be reached.
    bool canChooseBet() const { return readyToPlay() && m_s.machine.countUpRemaining == 0 && !m_s.machine.gambling; }
    bool canChooseLines() const { return readyToPlay() && !m_s.machine.gambling; }
    bool canOpenWindows() const { return readyToPlay() && !m_s.machine.gambling; } // menu, scorecard
    bool canQuit() const { return readyToPlay() && !m_s.machine.gambling; }
    bool canSwitchGameType() const;
    bool canTakeDoubleUp() const { return m_s.machine.doubleUpOffered && !m_s.machine.gambling; }

    void setLines(int lines);
    // `chosen`: the bet is marked on the screen. A fresh machine plays at the first bet with
    // none marked until the player or the last game chooses one.
    void setBet(int bet, bool chosen = true);
    bool betChosen() const { return m_s.machine.betChosen; }
    void setAutoPlay(bool on);
    // The game cycle's own step: Starting, Idle, Spinning or EndPause. The count-up and the
    // double-up follow from the figures.
    void setPhase(Phase phase);
    // The reels rest; win is what the evaluation priced the played lines at, which the game's
    // end offers to the double-up.
    void reelsStopped(qint32 win);
    // One count-up step; false once the count-up has ended (the percent follows then).
    bool countUpTick();
    // The stake of the last game, shown again as it was when the last run ended.
    void restoreLastStake(qint32 stake);
    // A win's count-up begins (what is counted is shown, never paid: the win is settled).
    void startCountUp(qint32 credits);

    const Figures &figures() const { return m_s.machine; }
    const State &state() const { return m_s; }

signals:
    // The phase moved on; the figures that moved it are in place.
    void phaseChanged(MachineState::Phase phase);
    void changed();

private:
    // The books alone put a stored state in place: nothing outside them moves money.
    friend class MachineAccounts;
    void adopt(const State &next);

    // Tells of a change, and of a new phase first when it moved on.
    void announce();

    State m_s;
    Phase m_announced = Phase::Starting; // the phase phaseChanged() last told of
};

using GameState = MachineState::State;
