// SPDX-License-Identifier: MIT
// The main window's controller: start-up and quit, the machine state, playing a game with its
// frame clock, the end of a game and the win count-up, the player's buttons and autoplay.
#pragma once

#include "accounting/playermenuhost.h"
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
class TextLabel;
class DoubleUpScreen;
class PlayerMenu;
class CreditMeters;

class GameController : public QObject, public PlayerMenuHost, public DoubleUpHost
{
    Q_OBJECT
public:
    static inline const QString WinSound = QStringLiteral("FW-Win.wav");
    static constexpr std::array<qint16, 6> SpinLengths = {0, 18, 26, 34, 42, 50};
    static constexpr std::array<qint16, 6> BetValues = {0, 1, 2, 5, 10, 20};
    static constexpr std::array<qint16, 6> LineChoices = {0, 1, 3, 5, 7, 10};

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
    void startCountUp(qint32 Credits) override;
    void countUpTick();
    void requestRepaint();

    void betClicked(int Index);
    void linesClicked(int Index);
    void autoPlayClicked();
    void scoreCardClicked();
    void menuClicked();
    void doubleUpClicked();
    void quitClicked();

    // PlayerMenuHost and DoubleUpHost
    void setGameType(qint16 type) override;
    QString balanceText() const override;
    void setBalanceText(const QString &text) override;
    QString pendingWinText() const override;
    void setPendingWinText(const QString &text) override;
    void hideDoubleUp() override;
    qint16 gameType() const override { return m_values.gameType; }
    void showMainScreen() override;

    // State, read by tests and tools.
    GameValues &values() { return m_values; }
    Reels &reels() { return m_reels; }
    MainScreen &screen() { return *m_screen; }
    WinLineStrokes &winLines() { return *m_winLines; }
    PayLineMarkers &payLineMarkers() { return m_payLineMarkers; }
    StepClock &reelClock() { return m_reelClock; }
    ScreenSize &screenSize() { return m_screenSize; }
    bool readyToPlay() const { return m_readyToPlay; }
    bool autoPlayOn() const { return m_autoPlayOn; }
    bool keepPolling() const { return m_keepPolling; }
    qint32 countUpRemaining() const { return m_countUpRemaining; }
    qint32 countUpStep() const { return m_countUpStep; }
    qint32 doubleUpStake() const { return m_doubleUpStake; }
    void setDoubleUpStake(qint32 stake) { m_doubleUpStake = stake; }
    QTimer &idlePoll() { return m_idlePoll; }
    QTimer &repaintTimer() { return m_repaintTimer; }
    QTimer &endPause() { return m_endPause; }
    QTimer &countUpTimer() { return m_countUpTimer; }
    CreditMeters &meters();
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
    void updatePercent();
    void offerDoubleUp();
    void showPlayerMenu();
    void startPump();
    static qint64 number(const TextLabel *label);
    static void setNumber(TextLabel *label, qint64 value);

    Services m_services;
    GameValues m_values;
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

    qint32 m_doubleUpStake = 0;
    bool m_readyToPlay = false;
    bool m_autoPlayOn = false;
    bool m_keepPolling = false;
    qint32 m_countUpRemaining = 0;
    qint32 m_countUpStep = 0;

    QImage m_payTablePicture;
    bool m_scoreCardOpen = false;
    bool m_drawReels = true;
    std::unique_ptr<CreditMeters> m_meters;
    std::unique_ptr<PlayerMenu> m_menu;
    std::unique_ptr<DoubleUpScreen> m_doubleUp;

    // ---- Added for the keyboard (Left/Right); kept in one block to merge easily. ----
public:
    // Marks bet button Index and sets the bet per line without starting a game. Acts only
    // where the bet button would: no spin, ready to play, no count-up running.
    void chooseBet(int Index);
};
