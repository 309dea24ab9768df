// SPDX-License-Identifier: MIT
#include "app/closeguard.h"

#include "app/gameassembly.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/stage/stageview.h"

#include <QApplication>
#include <QCloseEvent>

CloseGuard::CloseGuard(GameAssembly &game, StageView &view, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_view(view)
{
    // The game's phases and the double-up's return to a choice say when a wait is over.
    connect(&m_game.navigator(), &GameNavigator::quitRequested, this, &CloseGuard::quitNow);
    const auto retry = [this] {
        if (m_closePending)
            tryToQuit();
    };
    connect(&m_game.session(), &GameSession::phaseChanged, this, retry);
    connect(&m_game.navigator(), &GameNavigator::doubleUpReadyForChoice, this, retry);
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
    if (m_game.navigator().shown() == GameNavigator::Screen::DoubleUp) {
        DoubleUpScreen &gamble = m_game.navigator().doubleUpScreen();
        if (gamble.isShown()) {
            gamble.takeWin(); // does nothing while a card is showing: readyForChoice tries again
            if (m_quitting || gamble.isShown())
                return; // quit already by the phase change of the win taken, or waiting for the card
        }
    }
    if (!session.canQuit())
        return;
    m_game.navigator().quit(); // emits quitRequested, which comes back to quitNow()
}
