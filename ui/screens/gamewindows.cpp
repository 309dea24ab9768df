// SPDX-License-Identifier: MIT
#include "ui/screens/gamewindows.h"

#include "machine/gamesession.h"
#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/gamehistorydialog.h"
#include "ui/dialogs/meterswindow.h"
#include "ui/dialogs/playermenu.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/dialogs/saferplaydialog.h"
#include "ui/dialogs/statisticswindow.h"
#include "ui/screens/gamerecall.h"

// Makes each small window on first use, keeps it for later openings and fills it from the session
// just before it is shown. Windows open on session signals, on requests from the Player Menu, or
// through showPlayerMenu(), which GameNavigator calls. What the player answers goes back to the
// session, and a break at the reality check also runs the quit callback. Session and artwork are
// held by reference and must outlive this object.
GameWindows::GameWindows(GameSession &session, const Artwork &art, QWidget *parent, std::function<void()> quit)
    : m_session(session)
    , m_art(art)
    , m_parent(parent)
    , m_quit(std::move(quit))
{
    connect(&m_session, &GameSession::creditsNeeded, this, &GameWindows::showPlayerMenu);
    connect(&m_session, &GameSession::realityCheckDue, this, &GameWindows::showRealityCheck);
    connect(&m_session, &GameSession::historyChanged, this, [this] {
        if (m_history && m_history->isVisible())
            m_history->setRecords(m_session.accounts().history());
    });
}

// The header only declares the window classes, so the unique_ptr members can be destroyed only
// here, where the types are complete.
GameWindows::~GameWindows() = default;

void GameWindows::hideMenu()
{
    if (m_menu)
        m_menu->hide();
}

MetersWindow &GameWindows::metersWindow()
{
    if (!m_metersWindow)
        m_metersWindow = std::make_unique<MetersWindow>(m_session.meters(), m_parent);
    return *m_metersWindow;
}

// The menu gets a function for the meters window, not the window itself, so the meters are made
// when the menu first calls it. The signals are connected inside the creation branch, once for the
// menu's life.
PlayerMenu &GameWindows::menu()
{
    if (!m_menu) {
        m_menu = std::make_unique<PlayerMenu>(
            m_session, [this]() -> MetersWindow & { return metersWindow(); }, m_parent);
        // A switch the machine refuses now (a game under way) is not asked about first.
        m_menu->setSwitchAllowed([this] { return m_session.machine().canSwitchGameType(); });
        connect(m_menu.get(), &PlayerMenu::gameHistoryRequested, this, &GameWindows::showGameHistory);
        connect(m_menu.get(), &PlayerMenu::statisticsRequested, this, &GameWindows::showStatistics);
        connect(m_menu.get(), &PlayerMenu::saferPlayRequested, this, &GameWindows::showSaferPlay);
    }
    return *m_menu;
}

void GameWindows::showGameHistory()
{
    if (!m_history)
        m_history.reset(newGameHistory(m_parent));
    showRecords(*m_history);
}

// The caller settles ownership: showGameHistory() puts the result in m_history, while
// showGameHistoryOverCheck() leaves it to its Qt parent. The callback captures this and draws with
// m_art, so the dialog must not ask for pictures after this object is gone.
GameHistoryDialog *GameWindows::newGameHistory(QWidget *parent)
{
    return new GameHistoryDialog(
        [this](const GameRecord &record, qreal ratio) { return GameRecall::reelWindow(m_art, record, ratio); }, parent);
}

// Records are set at each opening because the historyChanged handler skips a hidden history
// window, which may therefore hold an old list.
void GameWindows::showRecords(GameHistoryDialog &dialog)
{
    dialog.setRecords(m_session.accounts().history());
    DialogLayout::bringUp(dialog);
}

void GameWindows::showStatistics()
{
    // Connected only on creation, since a second connection would repeat each reset and refresh.
    // The refresh uses the window as its context, so Qt drops the connection when the window is
    // destroyed.
    if (!m_statistics) {
        m_statistics = std::make_unique<StatisticsWindow>(m_parent);
        connect(m_statistics.get(), &StatisticsWindow::resetRequested, &m_session, &GameSession::resetStatistics);
        // An open window follows the games as they end.
        connect(&m_session, &GameSession::figuresChanged, m_statistics.get(), [this] {
            if (m_statistics->isVisible())
                showFiguresInStatistics();
        });
    }
    showFiguresInStatistics();
    DialogLayout::bringUp(*m_statistics);
}

void GameWindows::showFiguresInStatistics()
{
    m_statistics->showFigures(m_session.sessionFigures(), m_session.allTimeFigures(), m_session.sessionHistory());
}

SaferPlayDialog &GameWindows::saferPlayDialog()
{
    if (!m_saferPlay)
        m_saferPlay = std::make_unique<SaferPlayDialog>(m_session, m_parent);
    return *m_saferPlay;
}

void GameWindows::showSaferPlay()
{
    SaferPlayDialog &d = saferPlayDialog();
    d.showSettings();
    DialogLayout::bringUp(d);
}

RealityCheckDialog &GameWindows::realityCheckDialog()
{
    if (!m_realityCheck) {
        m_realityCheck = std::make_unique<RealityCheckDialog>(m_session, m_parent);
        // Both answers hide the history window opened from the check before they reach the
        // session; m_checkHistory is null if the player never asked for it.
        connect(m_realityCheck.get(), &RealityCheckDialog::continued, this, [this] {
            if (m_checkHistory)
                m_checkHistory->hide();
            m_session.answerRealityCheck(true);
        });
        connect(m_realityCheck.get(), &RealityCheckDialog::breakTaken, this, [this] {
            if (m_checkHistory)
                m_checkHistory->hide();
            // The session gets its answer before m_quit() runs, because GameNavigator::quit()
            // still asks canQuit() and does nothing if that is refused.
            m_session.answerRealityCheck(false);
            m_quit(); // as QUIT: everything is stored already
        });
        connect(m_realityCheck.get(), &RealityCheckDialog::historyRequested, this,
                &GameWindows::showGameHistoryOverCheck);
    }
    return *m_realityCheck;
}

void GameWindows::showRealityCheck()
{
    realityCheckDialog().showCheck();
}

// Reached only through the check's own historyRequested signal, so m_realityCheck exists here and
// can be the parent that owns the dialog.
void GameWindows::showGameHistoryOverCheck()
{
    // A window of the check's own: the check blocks every other window until it is answered.
    if (!m_checkHistory)
        m_checkHistory = newGameHistory(m_realityCheck.get());
    showRecords(*m_checkHistory);
}

// Called by GameNavigator after it has asked canOpenWindows(), and directly by the session's
// creditsNeeded signal, without that question.
void GameWindows::showPlayerMenu()
{
    PlayerMenu &m = menu();
    // The type in play may have been chosen before the menu was first made.
    m.showGameType(m_session.machine().gameType());
    DialogLayout::bringUp(m);
}
