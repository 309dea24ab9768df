// SPDX-License-Identifier: MIT
// The main window's controller: start-up and quit, the machine state, playing a game with its
// frame clock, the end of a game and the win count-up, the player's buttons and autoplay.
#pragma once

#include "accounting/menuhost.h"
#include "gamble/gamblehost.h"
#include "presentation/clspaylines.h"
#include "presentation/highrestimer.h"
#include "presentation/mainscreen.h"
#include "presentation/modres.h"
#include "presentation/precisewake.h"
#include "presentation/winlines.h"
#include "rules/globals.h"
#include "rules/reelset.h"
#include "rules/scoring.h"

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
class doubleUp;
class frmMenu;
class frmMeter;

class Form1 : public QObject, public MenuHost, public GambleHost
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

    explicit Form1(const Services &services, QObject *parent = nullptr);
    ~Form1() override;

    // The start-up sequence: game type, screen, reels and layout, frame clock, markers.
    void Form_Load();

    // Game cycle handlers; each tests the machine state first and does nothing when its
    // action is not allowed.
    void PlayGame();
    void OnTimer();
    void LowStressPollTick();
    void pumpTick();
    void RepaintTimerTick();
    void tmrEndOfGameTick();
    void DoOnEndOfGameAfterDelay();
    void CountUpWins(qint32 Credits) override;
    void tmrCountUpWinsTick();
    void Form_Paint();

    void cmdBetClick(int Index);
    void cmdPlayLinesClick(int Index);
    void AutoPlayClick();
    void cmdScoreCardClick();
    void Command2Click();
    void cmdDoubleUpClick();
    void QuitCommandClick();

    // MenuHost and GambleHost
    void SetGameType(qint16 type) override;
    QString balanceText() const override;
    void setBalanceText(const QString &text) override;
    QString pendingWinText() const override;
    void setPendingWinText(const QString &text) override;
    void hideDoubleUp() override;
    qint16 gameType() const override { return m_values.GameType; }
    void showMainScreen() override;

    // State, read by tests and tools.
    GameValues &values() { return m_values; }
    ReelSet &Reels() { return m_reels; }
    MainScreen &screen() { return *m_screen; }
    WinLines &winLines() { return *m_winLines; }
    clsPayLines &PayLineMarkers() { return m_payLineMarkers; }
    HighResTimer &ReelTimer() { return m_reelTimer; }
    modRes &resolution() { return m_res; }
    bool ReadyToPlay() const { return m_readyToPlay; }
    bool AutoPlayOn() const { return m_autoPlayOn; }
    bool KeepPolling() const { return m_keepPolling; }
    qint32 CountUpRemaining() const { return m_countUpRemaining; }
    qint32 CountUpStep() const { return m_countUpStep; }
    qint32 DoubUpStake() const { return m_doubUpStake; }
    void setDoubUpStake(qint32 stake) { m_doubUpStake = stake; }
    QTimer &LowStressPoll() { return m_lowStressPoll; }
    QTimer &RepaintTimer() { return m_repaintTimer; }
    QTimer &tmrEndOfGame() { return m_tmrEndOfGame; }
    QTimer &tmrCountUpWins() { return m_tmrCountUpWins; }
    frmMeter &meters();
    frmMenu &menu();
    doubleUp &gamble();
    bool menuShown() const;
    bool scoreCardOpen() const { return m_scoreCardOpen; }

    // A batch run that only wants the outcomes can leave the reel window undrawn; the spin,
    // its random draws and the evaluation are the same either way.
    void setDrawReels(bool on) { m_drawReels = on; }

signals:
    // The quit button asks for every window to close, which ends the program.
    void unloadAll();

private:
    void InitGame();
    void UpdatePercent();
    void OfferDoubleUp();
    void showPlayerMenu();
    void startPump();
    static qint64 number(const TextLabel *label);
    static void setNumber(TextLabel *label, qint64 value);

    Services m_services;
    GameValues m_values;
    ReelSet m_reels;
    Scoring m_scoring;
    modRes m_res;
    std::unique_ptr<MainScreen> m_screen;
    std::unique_ptr<WinLines> m_winLines;
    clsPayLines m_payLineMarkers;
    HighResTimer m_reelTimer;

    QTimer m_lowStressPoll;
    PreciseWake m_pump;
    QTimer m_repaintTimer;
    QTimer m_tmrEndOfGame;
    QTimer m_tmrCountUpWins;

    qint32 m_doubUpStake = 0;
    bool m_readyToPlay = false;
    bool m_autoPlayOn = false;
    bool m_keepPolling = false;
    qint32 m_countUpRemaining = 0;
    qint32 m_countUpStep = 0;

    QImage m_payTablePicture;
    bool m_scoreCardOpen = false;
    bool m_drawReels = true;
    std::unique_ptr<frmMeter> m_meters;
    std::unique_ptr<frmMenu> m_menu;
    std::unique_ptr<doubleUp> m_doubleUp;
};
