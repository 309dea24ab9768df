// SPDX-License-Identifier: MIT
#include "app/closeguard.h"

#include "ui/doubleupscreen.h"
#include "ui/gamecontroller.h"
#include "ui/stageview.h"

#include <QApplication>
#include <QCloseEvent>

CloseGuard::CloseGuard(GameController &game, StageView &view, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_view(view)
{
    // Only a double-up showing its card is waited for by polling; the game's own phases say
    // when they end.
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &CloseGuard::tryToQuit);
    connect(&m_game, &GameController::quitRequested, this, &CloseGuard::quitNow);
    connect(&m_game.session(), &GameSession::phaseChanged, this, [this] {
        if (m_closePending)
            tryToQuit();
    });
    m_view.installEventFilter(this);
}

CloseGuard::~CloseGuard()
{
    m_view.removeEventFilter(this);
}

void CloseGuard::quitNow()
{
    m_quitting = true;
    m_closePending = false;
    m_poll.stop();
    QApplication::closeAllWindows();
    QApplication::quit();
}

bool CloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view && event->type() == QEvent::Close && !m_quitting) {
        event->ignore();
        m_closePending = true;
        tryToQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CloseGuard::tryToQuit()
{
    if (m_quitting)
        return;
    // Autoplay would start the next game the moment this one ends.
    GameSession &session = m_game.session();
    if (session.machine().autoPlayOn())
        session.setAutoPlay(false);
    m_poll.stop();
    // The screen shown is the double-up's only while it runs; asking for it otherwise would make it.
    if (m_view.scene() != m_game.screen().scene() && !m_game.scoreCardOpen()) {
        DoubleUpScreen &gamble = m_game.doubleUpScreen();
        if (gamble.isShown()) {
            gamble.takeWin(); // does nothing while a card is showing; the next poll tries again
            if (m_quitting)
                return; // the win taken, the game's own phase change has quit already
            if (gamble.isShown()) {
                m_poll.start();
                return;
            }
        }
    }
    if (!session.canQuit())
        return;
    m_game.quitClicked(); // emits quitRequested, which comes back to quitNow()
}
