// SPDX-License-Identifier: MIT
#include "cycle/closeguard.h"

#include "cycle/gamecontroller.h"
#include "gamble/doubleupscreen.h"
#include "presentation/stageview.h"

#include <QApplication>
#include <QCloseEvent>

CloseGuard::CloseGuard(GameController &game, StageView &view, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_view(view)
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &CloseGuard::tryToQuit);
    connect(&m_game, &GameController::unloadAll, this, &CloseGuard::quitNow);
    m_view.installEventFilter(this);
}

CloseGuard::~CloseGuard()
{
    m_view.removeEventFilter(this);
}

void CloseGuard::quitNow()
{
    m_quitting = true;
    m_poll.stop();
    QApplication::closeAllWindows();
    QApplication::quit();
}

bool CloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view && event->type() == QEvent::Close && !m_quitting) {
        event->ignore();
        // Autoplay would start the next game the moment this one ends.
        if (m_game.autoPlayOn())
            m_game.autoPlayClicked();
        tryToQuit();
        if (!m_quitting)
            m_poll.start();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CloseGuard::tryToQuit()
{
    if (m_game.autoPlayOn())
        m_game.autoPlayClicked();
    // The screen shown is the double-up's only while it runs; asking for it otherwise would make it.
    if (m_view.scene() != m_game.screen().scene() && !m_game.scoreCardOpen()) {
        DoubleUpScreen &gamble = m_game.doubleUpScreen();
        if (gamble.isShown()) {
            gamble.takeWin(); // does nothing while a card is showing; the next poll tries again
            if (gamble.isShown())
                return;
        }
    }
    if (!m_game.readyToPlay() || m_game.reelClock().isEnabled())
        return;
    m_game.quitClicked(); // emits unloadAll, which comes back to quitNow()
}
