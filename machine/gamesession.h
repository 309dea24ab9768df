// SPDX-License-Identifier: MIT
// The game itself, with no window: the machine's money and its stored books, the reels' spin
// on its step grid, the game cycle in its phases, autoplay and the win count-up. Every player
// action is a method that says whether it was allowed; what happens is reported through
// signals, and the screens only show it.
#pragma once

#include "machine/creditmeters.h"
#include "machine/doubleupgamble.h"
#include "machine/doubleuphost.h"
#include "machine/gameclock.h"
#include "machine/gamerecord.h"
#include "machine/machineaccounts.h"
#include "machine/machinestate.h"
#include "machine/playermenuhost.h"
#include "machine/saferplay.h"
#include "machine/saferplayguard.h"
#include "rules/lineevaluator.h"
#include "rules/reeloutcome.h"

#include "machine/logging.h"
#include <QObject>

#include <memory>
#include <optional>

class RandomSource;

// The screens read the game's state through const references and hear of every change by
// signal; only the session's own actions change it.
class GameSession : public QObject, public PlayerMenuHost, public DoubleUpChoices
{
    Q_OBJECT
public:
    // The machine's phase, held there alone.
    using Phase = MachineState::Phase;

    // What the session asks to be heard; each screen's own sounds are the screen's.
    enum class Sound { Win };
    Q_ENUM(Sound)

    static constexpr int StepMs = 10;
    static constexpr qint64 StepNs = StepMs * qint64(1'000'000);
    static constexpr int EndPauseMs = 500;
    // One step of the win's count-up.
    static constexpr int CountUpMs = 100;
    // How often a store that failed is tried again.
    static constexpr int StoreRetryMs = 2000;
    // How often the session's clock is stored while nothing else is: a kill loses at most
    // this much of the session's time.
    static constexpr int SessionClockStoreMs = 60'000;
    // How long a notice stays on show; play never waits for it.
    static constexpr int NoticeMs = 6000;

    struct Services
    {
        RandomSource &random;
        GameClock &clock;
    };

    explicit GameSession(const Services &services, QObject *parent = nullptr);
    ~GameSession() override;

    // Puts back what the last run left and makes the machine ready; a game that a kill cut
    // off spins again from its stops, a double-up cut off is paid as taken.
    void start();

    // Neither Machine.ini nor the meter files could be believed at the start: nothing was
    // taken up and play is stopped until the player chooses (storeProblem() names the files).
    bool storedFilesUntrusted() const { return m_accounts.untrusted(); }
    // The player's choice then: keep the meters' figures as far as they can be read, or start
    // again at 0; either way every old file is kept under a dated name. False when the choice
    // could not be stored (play stays stopped) or nothing waits for it.
    bool keepMeterFigures() { return settleUntrusted(MachineAccounts::Untrusted::KeepMeters); }
    bool startAgainAtZero() { return settleUntrusted(MachineAccounts::Untrusted::StartAgainAtZero); }

    Phase phase() const { return m_machine.phase(); }
    const MachineState &machine() const { return m_machine; }
    // The books, the stored history and the player's figures.
    const MachineAccounts &accounts() const { return m_accounts; }
    // The credit meters as the books give them, for the Meters window.
    const CreditMeters &meters() const { return m_meters; }
    // The start stops of the game in play, or of the last one shown; none before the first.
    const std::optional<StartStops> &reelStops() const { return m_reelStops; }
    // The spin's steps run by now on the step grid, one every StepNs from its first: 0 before
    // the first, ReelOutcome::spinSteps() once the reels rest. How a reel looks after so many
    // steps is the screen's to work out.
    int stepsElapsed() const;
    // The moment the spin's step n (1 the first) is due on the grid.
    qint64 stepDueAt(int step) const { return m_spinStart + qint64(step - 1) * StepNs; }
    // What the game in play (or the last one) pays, worked out when it started.
    const LineWins &outcome() const { return m_outcome; }

    // ---- the player's actions; each says whether it was allowed ----
    bool chooseLines(int lines);
    bool chooseBet(int bet);
    // A BET button: the bet is chosen, then a game is played at it; true when one started.
    bool betPressed(int bet);
    // In the Credits type the pending win joins the balance first; a balance that cannot pay
    // the stake asks for credits (creditsNeeded) and stops autoplay.
    bool playGame();
    // Autoplay plays game after game from the moment the machine is idle.
    void setAutoPlay(bool on);
    bool setGameType(int type);

    // ---- the Player Menu's actions, refused while the store cannot keep them ----
    int gameType() const override { return m_machine.gameType(); }
    bool switchGameType(int type) override { return setGameType(type); }
    // Refused too when the balance could not hold the credits.
    bool addCredits(qint64 amount) override { return m_accounts.addCredits(amount); }
    qint64 creditsHeld() const override { return m_accounts.creditsHeld(); }
    bool takeOutCredits() override { return m_accounts.takeOutCredits(); }
    // Stores everything as it stands, the session's clock with it; true once it is on disk.
    // A store that fails stops all that moves money until one succeeds.
    bool storeNow() { return m_accounts.storeNow(); }
    // A batch run that only wants outcomes leaves the machine's file alone; the meters are
    // still written.
    void setSaving(bool on) { m_accounts.setSaving(on); }
    // The offered win goes to the double-up, whose guesses and take-win go to doubleUp().
    bool beginDoubleUp();
    const DoubleUpGamble &doubleUp() const { return m_gamble; }
    // The double-up's choices, passed to its rules, which refuse them while a card is up.
    bool guessColour(int colour) override { return m_gamble.guessColour(colour); }
    bool guessSuit(int suit) override { return m_gamble.guessSuit(suit); }
    bool takeWin() override { return m_gamble.takeWin(); }
    bool canQuit() const { return m_machine.canQuit(); }
    bool spinning() const { return phase() == Phase::Spinning; }
    // While the stored files cannot be written, nothing that moves money is allowed.
    bool canMoveMoney() const { return m_accounts.canMoveMoney(); }
    // What the player is told while the store fails: the folder and the reason.
    QString storeProblem() const;
    // What the notice line shows: the last notice until it goes by itself, else, while the
    // store fails, why; empty when there is nothing to tell.
    QString shownNotice() const;

    // ---- the player's figures and session ----
    const PlayFigures &sessionFigures() const { return m_accounts.play().session; }
    const PlayFigures &allTimeFigures() const { return m_accounts.play().allTime; }
    const PlayHistory &sessionHistory() const { return m_accounts.play().history; }
    // Clears the all-time figures and the session's figures and points, and stores that at
    // once. The meters, the books and the session's clock are not touched.
    void resetStatistics();
    // How long the program has run in this session: since it began, across runs cut off by a
    // kill. A session begins at a start after a run that ended in order.
    qint64 sessionElapsedMs() const { return m_accounts.sessionElapsedMs(); }
    QDateTime sessionStarted() const { return m_accounts.play().started; }
    // The program ends in order: the session is closed and stored. A game or a double-up in
    // flight keeps it open, to be finished in it at the next start.
    void endSession();

    // ---- safer play ----
    void setSaferPlay(const SaferPlaySettings &settings);
    const SaferPlaySettings &saferPlay() const { return m_saferPlay.settings(); }
    // A reality check is on show: no game starts and autoplay waits until it is answered.
    bool realityCheckPending() const { return m_saferPlay.pending(); }
    // The session's time at which the next reality check falls due; -1 when they are off.
    qint64 nextRealityCheckMs() const { return m_saferPlay.nextRealityCheckMs(); }
    // Continue (true): play goes on, autoplay with it. Take a break (false): autoplay stops.
    void answerRealityCheck(bool goOn) { m_saferPlay.answer(goOn); }
    // Whether a win of this much at this stake goes uncelebrated: no win sound, no lines.
    bool isQuietWin(qint64 win, qint64 stake) const { return m_saferPlay.isQuietWin(win, stake); }
    // The game that ended last was such a win.
    bool lastWinQuiet() const { return m_lastWinQuiet; }
    const AutoPlayWatch &autoPlayWatch() const { return m_saferPlay.autoPlayWatch(); }

signals:
    void phaseChanged(MachineState::Phase phase);
    // A game starts from reelStops(): the strokes of the last one come off before a reel
    // moves. Its steps run from stepDueAt(1).
    void spinStarted();
    // The pause after a game is over; the played lines that won are in wins.
    void gameEnded(const LineWins &wins);
    // A game found in flight at start spins again at its own lines and bet.
    void gameResumed(const GameInFlight &game);
    void creditsNeeded();
    // A short message for the player that goes by itself.
    void notice(const QString &text);
    // shownNotice() changed.
    void noticeChanged();
    // The stored files cannot be written (storeProblem() says why); noticeChanged() follows,
    // and again once they can.
    void storeFailed(const QString &text);
    // A game's record was added or changed (its double-up), for a Game History on show.
    void historyChanged();
    // At start, with no game in flight: the last game as it ended, to be shown again.
    void lastGameRestored(const GameRecord &record, const LineWins &wins);
    // The session's or the all-time figures changed (a game or a double-up ended, a reset).
    void figuresChanged();
    void saferPlayChanged();
    // A reality check is due now, between games; answerRealityCheck() ends it.
    void realityCheckDue();
    // A sound the game asks for, by what it is for: the screens pick the wave file.
    void soundDue(GameSession::Sound sound);

private:
    // The double-up's outcomes are stored in the books as they are settled.
    struct GambleBooks final : DoubleUpHost
    {
        GameSession &session;
        explicit GambleBooks(GameSession &s)
            : session(s)
        {
        }
        bool gambling() const override { return session.m_machine.gambling(); }
        qint32 amountAtStake() const override { return session.m_machine.amountInGamble(); }
        int guessesMade() const override { return session.m_machine.gambleGuesses(); }
        bool guessSettled(const QString &guess, const QString &card, qint32 amountAfter) override;
        bool doubleUpEnded(qint32 amount) override;
        bool canSettle() const override { return session.m_accounts.canMoveMoney(); }
        QList<int> cardsDrawn() const override;
    };

    // What safer play asks of the session.
    struct SaferPlayBooks final : SaferPlayHost
    {
        GameSession &session;
        explicit SaferPlayBooks(GameSession &s)
            : session(s)
        {
        }
        qint64 sessionElapsedMs() const override { return session.sessionElapsedMs(); }
        qint64 lastCheckedMs() const override { return session.m_accounts.play().checkedAtMs; }
        void realityChecked() override { session.m_accounts.realityChecked(); }
        bool betweenGames() const override { return session.phase() == Phase::Idle; }
        bool started() const override { return session.phase() != Phase::Starting; }
        bool autoPlayOn() const override { return session.m_machine.autoPlayOn(); }
        void stopAutoPlay(const QString &why) override;
        void autoPlayMayGoOn() override { session.m_autoPlayNext.wakeAfter(0); }
    };

    // What the start found, taken up once it is stored: a game to finish, the last game shown.
    void adoptRecovered(const MachineAccounts::Recovered &found);
    bool settleUntrusted(MachineAccounts::Untrusted choice);
    void spinFrom(const GameInFlight &game);
    // The spin's last step: every reel rests.
    void spinEndDue();
    // Every timed rule runs on the game clock: a test moves it by hand, the program runs on
    // the steady clock.
    void endPauseDue();
    void countUpDue();
    // The count-up of the win just settled begins; one that has nothing to add ends at once.
    void startCountUp();
    // Autoplay's next game, started from the event loop once the machine is idle.
    void autoPlayDue();
    void phaseMovedOn(Phase now);
    void storeChanged();
    void retryStore();
    void restoreLastGame();
    void storeSessionClock();
    void tell(const QString &text);
    void noticeDue();

    Services m_services;
    CreditMeters m_meters;
    MachineState m_machine;
    MachineAccounts m_accounts;
    LineWins m_outcome;
    std::optional<StartStops> m_reelStops;
    // The session wakes for the spin's end alone; the steps between are counted on the clock.
    ClockWake m_spinEnd;
    qint64 m_spinStart = 0;
    std::optional<qint64> m_lastStep;
    ClockWake m_endPause;
    ClockWake m_countUp;
    ClockWake m_autoPlayNext;
    ClockWake m_storeRetry;
    ClockWake m_sessionClockStore;
    QString m_notice;
    ClockWake m_noticeEnd;
    const qint64 m_runStart;
    bool m_lastWinQuiet = false;
    SaferPlayBooks m_saferPlayBooks {*this};
    SaferPlayGuard m_saferPlay;
    GambleBooks m_gambleBooks {*this};
    DoubleUpGamble m_gamble;
};
