// SPDX-License-Identifier: MIT
// The main window's controller: start-up and quit, the machine state, playing a game with its
// frame clock, the end of a game and the win count-up, the player's buttons and autoplay.
#pragma once

#include "cycle/machineaccounts.h"
#include "cycle/machinestate.h"
#include "gamble/doubleuphost.h"
#include "presentation/paylinemarkers.h"
#include "presentation/stepclock.h"
#include "presentation/mainscreen.h"
#include "presentation/screensize.h"
#include "presentation/precisewake.h"
#include "presentation/winlinestrokes.h"
#include "rules/gamerules.h"
#include "rules/reels.h"
#include "rules/lineevaluator.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcFrames)

class Artwork;
class HighResCounter;
class RandomSource;
class SettingsStore;
class SoundRequest;
class StageView;
class DoubleUpScreen;
class GameHistoryDialog;
class PlayerMenu;
class CreditMeters;
class MetersWindow;

class GameController : public QObject, public DoubleUpHost
{
    Q_OBJECT
public:
    static inline const QString WinSound = QStringLiteral("FW-Win.wav");
    static constexpr std::array<qint16, 6> SpinLengths = {0, 18, 26, 34, 42, 50};
    static constexpr std::array<qint16, 6> BetValues = {0, 1, 2, 5, 10, 20};
    static constexpr std::array<qint16, 6> LineChoices = {0, 1, 3, 5, 7, 10};
    static constexpr int NoticeMs = 6000;

    struct Services
    {
        const Artwork &art;
        RandomSource &random;
        const HighResCounter &counter;
        SoundRequest *sound;
        SettingsStore &store;
        StageView *view; // null in tests that need no screen
    };

    explicit GameController(const Services &services, QObject *parent = nullptr);
    ~GameController() override;

    // The start-up sequence: game type, screen, reels and layout, frame clock, markers.
    void start();

    // Game cycle handlers; each tests the machine state first and does nothing when its
    // action is not allowed.
    void playGame();
    void stepReels();
    void idlePollTick();
    void pumpTick();
    void repaintNow();
    void endPauseElapsed();
    void endGame();
    void startCountUp(qint32 credits);
    void countUpTick();
    void requestRepaint();

    void betClicked(int Index);
    void linesClicked(int Index);
    void autoPlayClicked();
    void scoreCardClicked();
    void menuClicked();
    void doubleUpClicked();
    void quitClicked();

    // Switches the game type: -1 Percent, anything else Credits; zeroes the shown numbers.
    // Refused (false) while a game, its end pause, a count-up or a double-up is under way.
    bool setGameType(qint16 type);

    qint16 gameType() const { return m_machine.gameType(); }
    MachineAccounts &accounts() { return m_accounts; }

    // DoubleUpHost
    void showMainScreen() override;
    void doubleUpEnded(qint32 amount) override;
    void guessSettled(const QString &guess, const QString &card, qint32 amountAfter) override;

    // State, read by tests and tools.
    MachineState &machine() { return m_machine; }
    const MachineState &machine() const { return m_machine; }
    GameValues &values() { return m_machine.values(); }
    Reels &reels() { return m_reels; }
    MainScreen &screen() { return *m_screen; }
    WinLineStrokes &winLines() { return *m_winLines; }
    PayLineMarkers &payLineMarkers() { return m_payLineMarkers; }
    StepClock &reelClock() { return m_reelClock; }
    ScreenSize &screenSize() { return m_screenSize; }
    bool readyToPlay() const { return m_machine.readyToPlay(); }
    bool autoPlayOn() const { return m_machine.autoPlayOn(); }
    bool keepPolling() const { return m_keepPolling; }
    qint32 countUpRemaining() const { return m_machine.countUpRemaining(); }
    qint32 countUpStep() const { return m_machine.countUpStep(); }
    qint32 doubleUpStake() const { return m_machine.doubleUpStake(); }
    QTimer &idlePoll() { return m_idlePoll; }
    QTimer &repaintTimer() { return m_repaintTimer; }
    QTimer &endPause() { return m_endPause; }
    QTimer &countUpTimer() { return m_countUpTimer; }
    QTimer &noticeTimer() { return m_noticeTimer; }
    // The meters, loaded on first use; the "Meters" window only shows them.
    CreditMeters &meters();
    MetersWindow &metersWindow();
    PlayerMenu &menu();
    DoubleUpScreen &doubleUpScreen();
    bool menuShown() const;
    bool scoreCardOpen() const { return m_scoreCardOpen; }

    // A batch run that only wants the outcomes can leave the reel window undrawn; the spin,
    // its random draws and the evaluation are the same either way.
    void setDrawReels(bool on) { m_drawReels = on; }

signals:
    // The quit button asks for every window to close, which ends the program.
    void unloadAll();

private:
    void initGame();
    void showPlayerMenu();
    void showGameHistory();
    void startPump();
    void spinFrom(const std::array<qint16, 5> &stops);
    // Finishes what the last run left: a game spins again from its stops, a double-up is
    // paid as taken, and a notice says so.
    void recoverLastRun();
    void showNotice(const QString &text);
    void markBet(int index);
    void markLines(int index);
    // Puts the machine's figures into the main screen's captions.
    void showMachine();

    Services m_services;
    MachineState m_machine;
    MachineAccounts m_accounts;
    Reels m_reels;
    LineEvaluator m_scoring;
    ScreenSize m_screenSize;
    std::unique_ptr<MainScreen> m_screen;
    std::unique_ptr<WinLineStrokes> m_winLines;
    PayLineMarkers m_payLineMarkers;
    StepClock m_reelClock;

    QTimer m_idlePoll;
    PreciseWake m_pump;
    QTimer m_repaintTimer;
    QTimer m_endPause;
    QTimer m_countUpTimer;
    QTimer m_noticeTimer;

    bool m_keepPolling = false;

    QImage m_payTablePicture;
    QPixmap m_payTableOnScreen; // the same, drawn at the size the screen last showed it

    bool m_scoreCardOpen = false;
    bool m_drawReels = true;
    std::unique_ptr<CreditMeters> m_meters;
    std::unique_ptr<MetersWindow> m_metersWindow; // after m_meters: gone before the meters it shows
    std::unique_ptr<PlayerMenu> m_menu;
    std::unique_ptr<GameHistoryDialog> m_history;
    std::unique_ptr<DoubleUpScreen> m_doubleUp;

    // ---- Added for the keyboard (Left/Right); kept in one block to merge easily. ----
public:
    // Marks bet button Index and sets the bet per line without starting a game. Acts only
    // where the bet button would: no spin, ready to play, no count-up running.
    void chooseBet(int Index);
};
