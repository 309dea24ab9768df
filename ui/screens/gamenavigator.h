// SPDX-License-Identifier: MIT
// Which screen is up, as one value, and the way between them: the main screen, the double-up
// and the scorecard in the view, and the small windows over them. The keys and the window's
// close follow shown().
#pragma once

#include "machine/gamesession.h"

#include <QImage>
#include <QObject>
#include <QPixmap>

#include <memory>

class Artwork;
class DoubleUpScreen;
class GameSession;
class GameWindows;
class MainScreen;
class SoundRequest;
class StageView;

class GameNavigator : public QObject
{
    Q_OBJECT
public:
    enum class Screen { Main, DoubleUp, ScoreCard };
    Q_ENUM(Screen)

    struct Services
    {
        GameSession &session;
        const Artwork &art;
        StageView *view; // null in tests that need no screen
        SoundRequest *sound;
    };

    GameNavigator(const Services &services, MainScreen &main, QObject *parent = nullptr);
    ~GameNavigator() override;

    // The wave file of a sound the session asks for.
    static QString soundFile(GameSession::Sound sound);

    Screen shown() const { return m_shown; }
    // Made the first time it is needed; the keys and the window's close act on it.
    DoubleUpScreen &doubleUpScreen();

    // What the main screen's buttons open; each does nothing where the game does not allow it.
    void openDoubleUp();
    // Returns once "Exit Scorecard" is pressed.
    void openScoreCard();
    void openPlayerMenu();
    void quit();

signals:
    // The double-up turned its card back and waits for a guess or its win taken.
    void doubleUpReadyForChoice();
    // QUIT was accepted: every window closes, which ends the program.
    void quitRequested();

private:
    void showMainScreen();
    void showStoreProblem();

    GameSession &m_session;
    const Artwork &m_art;
    StageView *m_view;
    SoundRequest *m_sound;
    MainScreen &m_main;
    Screen m_shown = Screen::Main;
    std::unique_ptr<GameWindows> m_windows;
    std::unique_ptr<DoubleUpScreen> m_doubleUp;
    QImage m_payTablePicture;
    QPixmap m_payTableOnScreen; // the same, drawn at the size the screen last showed it
};
