// SPDX-License-Identifier: MIT
#include "ui/screens/gamenavigator.h"

#include "rules/soundrequest.h"

#include "machine/gamesession.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/screens/gamewindows.h"
#include "ui/screens/mainscreen.h"
#include "ui/screens/paytablepicture.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/scorecard.h"
#include "ui/stage/stageview.h"

// Keeps the screen that is up in m_shown and changes it as the double-up, the scorecard or the
// main screen takes over the view. The openers first ask the session or its machine, then show
// their screen; the double-up comes back through its finished signal, the scorecard when exec()
// returns. Session, artwork and main screen are held by reference and must outlive this object.
// Without a view, openDoubleUp() and openScoreCard() do nothing.
GameNavigator::GameNavigator(const Services &services, MainScreen &main, QObject *parent)
    : QObject(parent)
    , m_session(services.session)
    , m_art(services.art)
    , m_view(services.view)
    , m_sound(services.sound)
    , m_main(main)
    , m_windows(std::make_unique<GameWindows>(services.session, services.art, services.view, [this] { quit(); }))
{
    connect(&m_session, &GameSession::noticeChanged, this, &GameNavigator::showStoreProblem);
    connect(&m_session, &GameSession::soundDue, this, [this](GameSession::Sound sound) {
        if (m_sound)
            m_sound->playSound(soundFile(sound), false);
    });
}

QString GameNavigator::soundFile(GameSession::Sound sound)
{
    switch (sound) {
    case GameSession::Sound::Win: break;
    }
    return QStringLiteral("FW-Win.wav");
}

// Defined here because deleting through the unique_ptr members needs GameWindows and
// DoubleUpScreen complete, and the header only declares them.
GameNavigator::~GameNavigator() = default;

DoubleUpScreen &GameNavigator::doubleUpScreen()
{
    if (!m_doubleUp) {
        m_doubleUp = std::make_unique<DoubleUpScreen>(m_session.doubleUp(), m_session, *m_view, m_art, m_sound);
        connect(m_doubleUp.get(), &DoubleUpScreen::finished, this, &GameNavigator::showMainScreen);
        connect(m_doubleUp.get(), &DoubleUpScreen::readyForChoice, this, &GameNavigator::doubleUpReadyForChoice);
        // Notices that came before this screen existed were skipped by showStoreProblem(), so the
        // new screen gets the present state at once.
        showStoreProblem();
    }
    return *m_doubleUp;
}

void GameNavigator::showStoreProblem()
{
    // Guesses are refused on the double-up screen too while nothing can be stored: say why there.
    if (m_doubleUp)
        m_doubleUp->setStoreProblem(m_session.canMoveMoney() ? QString() : m_session.storeProblem());
}

void GameNavigator::showMainScreen()
{
    m_shown = Screen::Main;
    if (m_view)
        m_view->showScene(m_main.scene());
    m_main.reelWindow->repaintAll();
}

void GameNavigator::openDoubleUp()
{
    // The view is tested first, so that beginDoubleUp() never starts a gamble with no screen to
    // show it.
    if (!m_view || !m_session.beginDoubleUp())
        return;
    DoubleUpScreen &d = doubleUpScreen();
    // The menu's take-out would pay the win being gambled; it can be opened again afterwards.
    m_windows->hideMenu();
    m_shown = Screen::DoubleUp;
    d.show();
}

void GameNavigator::openScoreCard()
{
    // exec() below holds this call open until the card is left; the test of m_shown keeps a second
    // card from opening meanwhile.
    if (!m_session.machine().canOpenWindows() || !m_view || m_shown == Screen::ScoreCard)
        return;
    m_shown = Screen::ScoreCard;
    // Composed once, from the live pay table, so the scorecard can never disagree with the rules.
    if (m_payTablePicture.isNull())
        m_payTablePicture = PayTablePicture::compose(m_art);
    {
        // The supplier keeps its last pixmap and composes again only for a different size: 1600 x
        // 1200 asked for twice running is drawn once.
        ScoreCard card(m_payTablePicture, m_view->logicalSize(), nullptr, [this](const QPixmap &, const QSize &size) {
            if (m_payTableOnScreen.size() != size)
                m_payTableOnScreen = QPixmap::fromImage(PayTablePicture::compose(m_art, size));
            return m_payTableOnScreen;
        });
        card.exec(*m_view);
    }
    m_shown = Screen::Main;
    m_main.reelWindow->repaintAll();
}

void GameNavigator::openPlayerMenu()
{
    if (m_session.machine().canOpenWindows())
        m_windows->showPlayerMenu();
}

void GameNavigator::quit()
{
    if (m_session.canQuit())
        emit quitRequested();
}
