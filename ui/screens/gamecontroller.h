// SPDX-License-Identifier: MIT
// The main screen's controller: shows the game session on the main screen, forwards the
// player's buttons to it, and opens the other screens and dialogs.
#pragma once

#include "machine/gamesession.h"
#include "ui/screens/gamewindows.h"
#include "ui/screens/mainscreen.h"
#include "ui/screens/paylinemarkers.h"
#include "ui/screens/winlinestrokes.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QTimer>

#include <memory>

class Announcer;
class Artwork;
class GameNarrator;
class ImageItem;
class GameClock;
class RandomSource;
class SettingsStore;
class SpinFrames;
class SoundRequest;
class StageView;
class DoubleUpScreen;
class GameHistoryDialog;
class StatisticsWindow;
class PlayerMenu;
class CreditMeters;
class MetersWindow;
class RealityCheckDialog;
class SaferPlayDialog;
class QWidget;

class GameController : public QObject
{
    Q_OBJECT
public:
    static constexpr int NoticeMs = 6000;
    static constexpr QSize LogicalScreen {800, 600};

    // The screen in the view; the keys and the window's close follow it.
    enum class Screen { Main, DoubleUp, ScoreCard };
    Q_ENUM(Screen)

    struct Services
    {
        const Artwork &art;
        RandomSource &random;
        GameClock &clock;
        SoundRequest *sound;
        SettingsStore &store;
        StageView *view; // null in tests that need no screen
    };

    explicit GameController(const Services &services, QObject *parent = nullptr);
    ~GameController() override;

    // Builds the main screen, starts the game session and shows the screen.
    void start();

    GameSession &session() { return m_session; }
    const GameSession &session() const { return m_session; }

    void requestRepaint();
    void repaintNow();

    // The main screen's buttons; bet and lines buttons are numbered 1 to 5 from the left.
    void betClicked(int button);
    void linesClicked(int button);
    void autoPlayClicked();
    void scoreCardClicked();
    void menuClicked();
    void doubleUpClicked();
    void quitClicked();
    // Marks a bet button and sets the bet per line without starting a game (Left/Right).
    void chooseBet(int button);

    // Switches the game type: -1 Percent, anything else Credits. Refused (false) while a game,
    // its end pause, a count-up or a double-up is under way.
    bool setGameType(int type) { return m_session.setGameType(type); }

    // Puts the main screen back in the view and repaints it.
    void showMainScreen();

    MainScreen &screen() { return *m_screen; }
    WinLineStrokes &winLines() { return *m_winLines; }
    PayLineMarkers &payLineMarkers() { return m_payLineMarkers; }
    QTimer &repaintTimer() { return m_repaintTimer; }
    QTimer &noticeTimer() { return m_noticeTimer; }
    // The meters, loaded on first use; the "Meters" window only shows them.
    MetersWindow &metersWindow() { return m_windows->metersWindow(); }
    PlayerMenu &menu() { return m_windows->menu(); }
    DoubleUpScreen &doubleUpScreen();
    bool menuShown() const { return m_windows->menuShown(); }
    Screen shownScreen() const { return m_shown; }
    bool scoreCardOpen() const { return m_shown == Screen::ScoreCard; }
    // What screen readers are told: a game's result, a double-up card, a notice.
    Announcer &announcer() { return *m_announcer; }
    // The "Safer play" dialog, made on first use.
    SaferPlayDialog &saferPlayDialog() { return m_windows->saferPlayDialog(); }
    RealityCheckDialog &realityCheckDialog() { return m_windows->realityCheckDialog(); }
    // Brings the session line up to date; its timer calls it at each second of the session.
    void showSessionLine();
    QTimer &sessionLineTimer() { return m_sessionLineTimer; }

signals:
    // The double-up turned its card back and waits for a guess or its win taken.
    void doubleUpReadyForChoice();
    // QUIT was accepted: every window closes, which ends the program.
    void quitRequested();

private:
    void initGame();
    void showNotice(const QString &text);
    void noticeElapsed();
    void markBet(int button);
    void markLines(int button);
    // The plate that marks a pay line.
    ImageItem *plate(int line) const;
    // Puts the machine's figures into the main screen's captions.
    void showMachine();
    void drawWinLines(const LineWins &wins);

    Services m_services;
    GameSession m_session;
    std::unique_ptr<MainScreen> m_screen;
    std::unique_ptr<WinLineStrokes> m_winLines;
    std::unique_ptr<SpinFrames> m_spinFrames;
    PayLineMarkers m_payLineMarkers;

    QTimer m_repaintTimer;
    QTimer m_noticeTimer;
    QTimer m_sessionLineTimer;

    QImage m_payTablePicture;
    QPixmap m_payTableOnScreen; // the same, drawn at the size the screen last showed it

    Screen m_shown = Screen::Main;
    int m_markedBet = -1; // the buttons as last marked: 0 none, 1..5
    int m_markedLines = -1;
    std::unique_ptr<GameWindows> m_windows;
    std::unique_ptr<DoubleUpScreen> m_doubleUp;
    std::unique_ptr<Announcer> m_announcer;
    std::unique_ptr<GameNarrator> m_narrator;
};
