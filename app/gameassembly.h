// SPDX-License-Identifier: MIT
// The game put together: its session, the main screen with what draws it, the navigator
// between the screens, and the narration for screen readers. The main screen's buttons are
// wired here to the session's actions and to the navigator.
#pragma once

#include "machine/gamesession.h"
#include "ui/screens/gamenavigator.h"
#include "ui/screens/mainscreen.h"

#include <QObject>
#include <QSize>

#include <memory>

class Announcer;
class Artwork;
class GameClock;
class GameNarrator;
class MainScreenPresenter;
class RandomSource;
class SessionLine;
class SoundRequest;
class SpinFrames;
class StageView;

class GameAssembly : public QObject
{
    Q_OBJECT
public:
    // The game is laid out on an 800 x 600 screen that the view scales onto the desktop; the
    // desktop's own mode is never changed, so a crash cannot leave it at 800 x 600.
    static constexpr QSize LogicalScreen {800, 600};

    struct Services
    {
        const Artwork &art;
        RandomSource &random;
        GameClock &clock;
        SoundRequest *sound;
        StageView *view; // null in tests that need no screen
    };

    explicit GameAssembly(const Services &services, QObject *parent = nullptr);
    ~GameAssembly() override;

    // Starts the game session and shows the main screen, complete: the reels stand where they
    // rest.
    void start();

    GameSession &session() { return m_session; }
    const GameSession &session() const { return m_session; }
    MainScreen &screen() { return m_screen; }
    GameNavigator &navigator() { return *m_navigator; }

private:
    void wireButtons();

    Services m_services;
    GameSession m_session;
    MainScreen m_screen;
    std::unique_ptr<SpinFrames> m_spinFrames;
    std::unique_ptr<MainScreenPresenter> m_presenter;
    std::unique_ptr<SessionLine> m_sessionLine;
    std::unique_ptr<GameNavigator> m_navigator;
    std::unique_ptr<Announcer> m_announcer;
    std::unique_ptr<GameNarrator> m_narrator;
};
