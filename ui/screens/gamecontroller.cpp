// SPDX-License-Identifier: MIT
#include "ui/screens/gamecontroller.h"

#include "machine/creditmeters.h"
#include "machine/gamerecord.h"
#include "machine/gamesplayedcounter.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"
#include "rules/gametables.h"
#include "rules/paylines.h"
#include "rules/randomsource.h"
#include "rules/reelstrips.h"
#include "rules/soundrequest.h"
#include "ui/art/artwork.h"
#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/screens/gamenarrator.h"
#include "ui/screens/gamerecall.h"
#include "ui/screens/gamewindows.h"
#include "ui/screens/paytablepicture.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/scorecard.h"
#include "ui/screens/spinframes.h"
#include "ui/stage/announcer.h"
#include "ui/stage/stageaccess.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

GameController::GameController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_session({services.random, services.clock, services.sound, services.store})
{
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(20);
    connect(&m_repaintTimer, &QTimer::timeout, this, &GameController::repaintNow);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(NoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, &GameController::noticeElapsed);

    connect(&m_session.machine(), &MachineState::changed, this, &GameController::showMachine);
    connect(&m_session, &GameSession::spinStarted, this, [this] { m_winLines->eraseAllWinLines(); });
    connect(&m_session, &GameSession::gameEnded, this, [this](const LineWins &wins) {
        // A small return is not celebrated: its amount shows, its lines do not.
        if (!m_session.lastWinQuiet())
            drawWinLines(wins);
    });
    connect(&m_session, &GameSession::notice, this, &GameController::showNotice);
    // Listed among the window's accessible children, so it belongs to the view.
    m_announcer = std::make_unique<Announcer>(services.view);
    m_narrator = std::make_unique<GameNarrator>(m_session, *m_announcer);
    m_windows = std::make_unique<GameWindows>(m_session, services.art, services.view, [this] { quitClicked(); });
    connect(&m_session, &GameSession::storeFailed, this, &GameController::noticeElapsed);
    connect(&m_session, &GameSession::storeWorks, this, &GameController::noticeElapsed);
    connect(&m_session, &GameSession::lastGameRestored, this, [this](const GameRecord &last, const LineWins &wins) {
        if (!m_session.isQuietWin(wins.total, qint64(last.lines) * last.bet))
            drawWinLines(wins);
    });
    // The session line: at each game's end and each second of the session, nothing faster.
    m_sessionLineTimer.setSingleShot(true);
    m_sessionLineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sessionLineTimer, &QTimer::timeout, this, &GameController::showSessionLine);
    connect(&m_session, &GameSession::figuresChanged, this, &GameController::showSessionLine);
    connect(&m_session, &GameSession::saferPlayChanged, this, &GameController::showSessionLine);
}

GameController::~GameController() = default;

void GameController::start()
{
    // The second-copy check runs in main(), before this window exists.
    // The game is laid out on an 800 x 600 screen that the view scales onto the desktop; the
    // desktop's own mode is never changed, so a crash cannot leave it at 800 x 600.
    if (m_services.view)
        m_services.view->setLogicalSize(LogicalScreen);
    m_screen = std::make_unique<MainScreen>(m_services.art, LogicalScreen.width(), LogicalScreen.height());
    initGame();

    MainScreen &s = *m_screen;
    for (int line = 1; line <= 10; ++line)
        m_payLineMarkers.add(line, plate(line), s.platePictures[line], s.plateOffPictures[line]);
    m_payLineMarkers.arrange();
    showMachine(); // the lines chosen, their plates and markers

    m_session.start();
    showSessionLine();
    // The screen is complete before it is shown: the reels stand where they rest.
    repaintNow();
    if (m_services.view)
        m_services.view->showScene(s.scene());
}

void GameController::initGame()
{
    MainScreen &s = *m_screen;
    m_winLines = std::make_unique<WinLineStrokes>([this](const QRect &r) { m_screen->reelWindow->changed(r); });
    m_winLines->setErasedHandler([this](int line) { m_screen->reelWindow->strokeErased(line); });
    // The screen shows the session's spin frame by frame, its blur of its own making, and
    // draws the reels' strips and the strokes from pictures at its own pixel size.
    m_spinFrames = std::make_unique<SpinFrames>(m_session, m_services.clock, *s.reelWindow, m_services.sound,
                                                QRandomGenerator::global()->generate64());
    s.reelWindow->setReels(&m_spinFrames->reels(), GameRecall::symbolSource(m_services.art));
    s.reelWindow->setWinLines(m_winLines.get());

    for (int i = 1; i <= 5; ++i) {
        connect(s.betButtons[i], &PictureButton::clicked, this, [this, i] { betClicked(i); });
        connect(s.lineButtons[i], &PictureButton::clicked, this, [this, i] { linesClicked(i); });
    }
    connect(s.autoPlayButton, &PictureButton::clicked, this, &GameController::autoPlayClicked);
    connect(s.scoreCardButton, &PictureButton::clicked, this, &GameController::scoreCardClicked);
    connect(s.menuButton, &PictureButton::clicked, this, &GameController::menuClicked);
    connect(s.doubleUpButton, &PictureButton::clicked, this, &GameController::doubleUpClicked);
    connect(s.quitButton, &PictureButton::clicked, this, &GameController::quitClicked);
}

// ---- the machine's figures on the screen ----------------------------------------------

void GameController::drawWinLines(const LineWins &wins)
{
    for (int line = 1; line <= GameTables::LineCount; ++line)
        if (wins.won(line))
            m_winLines->drawWinLine(line);
}

void GameController::showMachine()
{
    if (!m_screen)
        return;
    MainScreen &s = *m_screen;
    const MachineState &m = m_session.machine();
    // The chosen bet and lines are marked as the machine holds them, whoever chose them.
    markBet(m.betChosen() ? GameTables::choiceIndex(GameTables::BetChoices, m.values().betPerLine) + 1 : 0);
    markLines(std::max(1, GameTables::choiceIndex(GameTables::LineChoices, m.values().linesPlayed) + 1));
    const bool percentType = !m.isCredits();
    s.stakeValue->setText(CaptionNumber::text(qint64(m.lastStake())));
    s.winValue->setText(CaptionNumber::text(m.uncollectedWin()));
    s.winValue->setVisible(m.winShown());
    s.balanceTitle->setText(percentType ? tr("Played") : tr("Credits"));
    s.balanceValue->setText(CaptionNumber::text(percentType ? m.played() : m.balance()));
    s.returnValue->setText(CaptionNumber::text(m.returned()));
    s.percentValue->setText(CaptionNumber::text(m.percent()));
    for (TextLabel *label : {s.returnTitle, s.returnValue, s.percentTitle, s.percentValue, s.percentSign})
        label->setVisible(percentType);
    s.doubleUpButton->setVisible(m.doubleUpOffered());
    s.autoPlayButton->setPicture(m.autoPlayOn() ? s.autoPlayStopPicture : s.autoPlayPicture);
    StageAccess::setChecked(s.autoPlayButton, m.autoPlayOn());
}

// ---- accounting and other windows ------------------------------------------------------

DoubleUpScreen &GameController::doubleUpScreen()
{
    if (!m_doubleUp) {
        m_doubleUp = std::make_unique<DoubleUpScreen>(m_session.doubleUp(), m_session, *m_services.view, m_services.art,
                                                      m_services.sound);
        connect(m_doubleUp.get(), &DoubleUpScreen::finished, this, &GameController::showMainScreen);
        connect(m_doubleUp.get(), &DoubleUpScreen::readyForChoice, this, &GameController::doubleUpReadyForChoice);
    }
    return *m_doubleUp;
}

void GameController::showSessionLine()
{
    if (!m_screen)
        return;
    TextLabel *line = m_screen->sessionLine;
    const bool shown = m_session.saferPlay().sessionLineShown;
    line->setVisible(shown);
    if (!shown) {
        m_sessionLineTimer.stop();
        return;
    }
    const qint64 elapsed = m_session.sessionElapsedMs();
    line->setText(tr("Session %1   Net %2")
                      .arg(RealityCheckDialog::elapsedText(elapsed),
                           CaptionNumber::signedText(m_session.sessionFigures().net())));
    // Just past the next whole second of the session, when the clock shows a new figure.
    m_sessionLineTimer.start(int(1000 - elapsed % 1000 + 2));
}

void GameController::showMainScreen()
{
    m_shown = Screen::Main;
    if (m_services.view)
        m_services.view->showScene(m_screen->scene());
    requestRepaint();
}

// ---- drawing the reels ------------------------------------------------------------------

void GameController::requestRepaint()
{
    // Requests while one is pending join it; restarting the timer would put it off for ever
    // under a stream of requests.
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

void GameController::repaintNow()
{
    m_repaintTimer.stop();
    m_screen->reelWindow->reelsRepainted();
    m_screen->reelWindow->changed(QRect(QPoint(0, 0), ReelWindowItem::LogicalSize));
}

// ---- the double-up -------------------------------------------------------------------

void GameController::doubleUpClicked()
{
    if (!m_services.view || !m_session.beginDoubleUp())
        return;
    DoubleUpScreen &d = doubleUpScreen();
    // The menu's take-out would pay the win being gambled; it can be opened again afterwards.
    m_windows->hideMenu();
    m_shown = Screen::DoubleUp;
    d.show();
}

// ---- notices -------------------------------------------------------------------------

void GameController::showNotice(const QString &text)
{
    TextLabel *notice = m_screen->notice;
    notice->setText(text);
    notice->setVisible(true);
    // It goes by itself: play never waits for it.
    m_noticeTimer.start();
}

void GameController::noticeElapsed()
{
    // Guesses are refused on the double-up screen too while nothing can be stored: say why there.
    if (m_doubleUp)
        m_doubleUp->setStoreProblem(m_session.canMoveMoney() ? QString() : m_session.storeProblem());
    if (!m_screen || (m_noticeTimer.isActive() && m_session.canMoveMoney()))
        return;
    // A store that fails stays on show until a write succeeds.
    TextLabel *notice = m_screen->notice;
    const bool failing = !m_session.canMoveMoney();
    if (failing)
        notice->setText(m_session.storeProblem());
    notice->setVisible(failing);
}

// ---- the player's buttons ---------------------------------------------------------------

void GameController::betClicked(int button)
{
    if (button < 1 || button > 5 || !m_session.chooseBet(GameTables::BetChoices[std::size_t(button - 1)]))
        return;
    m_session.playGame();
}

void GameController::markBet(int button)
{
    if (button == m_markedBet)
        return;
    m_markedBet = button;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i)
        s.betButtons[i]->setPicture(i == button ? s.betSelectedPictures[i] : s.betPictures[i]);
    for (int i = 1; i <= 5; ++i)
        StageAccess::setChecked(s.betButtons[i], i == button);
}

void GameController::linesClicked(int button)
{
    if (button >= 1 && button <= 5)
        m_session.chooseLines(GameTables::LineChoices[std::size_t(button - 1)]);
}

void GameController::markLines(int button)
{
    if (button == m_markedLines)
        return;
    m_markedLines = button;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i) {
        s.lineButtons[i]->setEnabled(i != button);
        s.lineButtons[i]->setPicture(i == button ? s.lineSelectedPictures[i] : s.linePictures[i]);
    }
    for (int i = 1; i <= 5; ++i)
        StageAccess::setChecked(s.lineButtons[i], i == button);
    const int lines = GameTables::LineChoices[std::size_t(button - 1)];
    for (int line = 1; line <= 10; ++line)
        plate(line)->setVisible(line <= lines);
    m_payLineMarkers.show(lines);
}

void GameController::autoPlayClicked()
{
    m_session.setAutoPlay(!m_session.machine().autoPlayOn());
}

void GameController::scoreCardClicked()
{
    if (!m_session.machine().canOpenWindows() || !m_services.view || m_shown == Screen::ScoreCard)
        return;
    m_shown = Screen::ScoreCard;
    // Composed once, from the live pay table, so the scorecard can never disagree with the rules.
    if (m_payTablePicture.isNull())
        m_payTablePicture = PayTablePicture::compose(m_services.art);
    {
        ScoreCard card(m_payTablePicture, m_services.view->logicalSize(), nullptr,
                       [this](const QPixmap &, const QSize &size) {
                           if (m_payTableOnScreen.size() != size)
                               m_payTableOnScreen = QPixmap::fromImage(PayTablePicture::compose(m_services.art, size));
                           return m_payTableOnScreen;
                       });
        card.exec(*m_services.view);
    }
    m_shown = Screen::Main;
    requestRepaint();
}

void GameController::menuClicked()
{
    if (!m_session.machine().canOpenWindows())
        return;
    m_windows->showPlayerMenu();
}

void GameController::quitClicked()
{
    if (!m_session.canQuit())
        return;
    emit quitRequested();
}

void GameController::chooseBet(int button)
{
    if (button >= 1 && button <= 5)
        m_session.chooseBet(GameTables::BetChoices[std::size_t(button - 1)]);
}

ImageItem *GameController::plate(int line) const
{
    return m_screen->linePlates[PayLines::line(line).markerSlot + 1];
}
