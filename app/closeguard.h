// SPDX-License-Identifier: MIT
// Closing the window (the window manager's close, Alt+F4) as the QUIT button, never half-way.
#pragma once

#include <QObject>

class GameAssembly;
class StageView;

// Where QUIT is allowed, closing the window quits. Otherwise the close waits: autoplay is
// switched off, the game that is running plays to its end, a double-up waiting for a guess
// takes its win (one showing a card waits for it first), and then the program quits.
class CloseGuard : public QObject
{
    Q_OBJECT
public:
    CloseGuard(GameAssembly &game, StageView &view, QObject *parent = nullptr);
    ~CloseGuard() override;

    // Closes every window and ends the event loop: what QUIT does.
    void quitNow();
    bool quitting() const { return m_quitting; }

    // The window was asked to close and the program quits once the game allows it.
    bool closePending() const { return m_closePending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryToQuit();

    GameAssembly &m_game;
    StageView &m_view;
    bool m_quitting = false;
    bool m_closePending = false;
};
