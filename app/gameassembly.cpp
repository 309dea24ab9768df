// SPDX-License-Identifier: MIT
#include "app/gameassembly.h"

#include "rules/gametables.h"
#include "ui/screens/gamenarrator.h"
#include "ui/screens/gamerecall.h"
#include "ui/screens/mainscreenpresenter.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/sessionline.h"
#include "ui/screens/spinframes.h"
#include "ui/stage/announcer.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QRandomGenerator>

// Builds the parts in dependency order: the screen parts and the narrator all take the session, so
// it comes first. The services are held by reference or pointer and must outlive this object.
GameAssembly::GameAssembly(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_session({services.random, services.clock})
    , m_screen(services.art, LogicalScreen.width(), LogicalScreen.height())
{
    // The screen shows the session's spin frame by frame, its blur of its own making, and
    // draws the reels' strips and the strokes from pictures at its own pixel size.
    m_spinFrames = std::make_unique<SpinFrames>(m_session, services.clock, *m_screen.reelWindow, services.sound,
                                                QRandomGenerator::global()->generate64());
    // The spin frames own the reels whose address is passed here, so they have to be made first.
    m_screen.reelWindow->setReels(&m_spinFrames->reels(), GameRecall::symbolSource(services.art));
    m_presenter = std::make_unique<MainScreenPresenter>(m_session, m_screen);
    m_sessionLine = std::make_unique<SessionLine>(m_session, *m_screen.sessionLine);
    m_navigator = std::make_unique<GameNavigator>(
        GameNavigator::Services {m_session, services.art, services.view, services.sound}, m_screen);
    // Listed among the window's accessible children, so it belongs to the view.
    m_announcer = std::make_unique<Announcer>(services.view);
    // The narrator works through the announcer, which is declared before it in the class and is
    // therefore destroyed after it.
    m_narrator = std::make_unique<GameNarrator>(m_session, *m_announcer);
    wireButtons();
}

// Defined here because the header only forward-declares most of the types its unique_ptr members
// delete.
GameAssembly::~GameAssembly() = default;

// Runs once, at the end of the constructor, because it dereferences the navigator.
void GameAssembly::wireButtons()
{
    MainScreen &s = m_screen;
    // Buttons count from 1 and the tables from 0: button 1 takes entry 0, button 5 entry 4. Each
    // lambda copies its value, so later turns of the loop cannot change it.
    for (int i = 1; i <= 5; ++i) {
        const int bet = GameTables::BetChoices[std::size_t(i - 1)];
        connect(s.betButtons[i], &PictureButton::clicked, this, [this, bet] { m_session.betPressed(bet); });
        const int lines = GameTables::LineChoices[std::size_t(i - 1)];
        connect(s.lineButtons[i], &PictureButton::clicked, this, [this, lines] { m_session.chooseLines(lines); });
    }
    // The state is read at the click, so the toggle stays right after autoplay was switched off
    // elsewhere, as by the close guard.
    connect(s.autoPlayButton, &PictureButton::clicked, this,
            [this] { m_session.setAutoPlay(!m_session.machine().autoPlayOn()); });
    GameNavigator &to = *m_navigator;
    connect(s.scoreCardButton, &PictureButton::clicked, &to, &GameNavigator::openScoreCard);
    connect(s.menuButton, &PictureButton::clicked, &to, &GameNavigator::openPlayerMenu);
    connect(s.doubleUpButton, &PictureButton::clicked, &to, &GameNavigator::openDoubleUp);
    connect(s.quitButton, &PictureButton::clicked, &to, &GameNavigator::quit);
}

// Without a view the session still starts and nothing is shown.
void GameAssembly::start()
{
    // The second-copy check runs in main(), before this window exists.
    if (m_services.view)
        m_services.view->setLogicalSize(LogicalScreen);
    m_session.start();
    // Follows the session's start and precedes showing the scene, so the reels are repainted from
    // the started session.
    m_screen.reelWindow->repaintAll();
    if (m_services.view)
        m_services.view->showScene(m_screen.scene());
}
