// SPDX-License-Identifier: MIT
// The keys of each screen, pressing the buttons they stand for.
#pragma once

#include "app/gameassembly.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QGraphicsScene;
class StageView;

// Every key does what its button does, and nothing where the button would do nothing. Each
// screen has its own keys, so D and S mean DOUBLE UP and SCORECARD on the main screen and
// Diamonds and Spades on the double-up screen. F11 and M work on every screen.
//
//   main screen   Space play again at the chosen bet   Left/Right choose the bet
//                 Up/Down choose the lines   A autoplay   D double up   S scorecard
//                 P Player Menu   Ctrl+Q quit   Esc leave full screen
//   double-up     R red   B black   H hearts   D diamonds   S spades   C clubs   T take win
//                 Esc leave full screen
//   scorecard     Esc close the scorecard
//   every screen  F11 full screen or window   M sound off or on
class KeyboardControls : public QObject
{
    Q_OBJECT
public:
    using Screen = GameNavigator::Screen;

    struct WindowActions
    {
        std::function<void()> toggleFullScreen;
        std::function<void()> leaveFullScreen;
        std::function<void()> toggleMute;
    };

    KeyboardControls(GameAssembly &game, StageView &view, WindowActions actions, QObject *parent = nullptr);
    ~KeyboardControls() override;

    Screen screenShown() const;
    // Acts on a key press as the shown screen would; false when the key means nothing there.
    bool press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false);
    // The keys of a screen as actions, each with its shortcut and what it does; no screen:
    // the keys of every screen.
    QList<QAction *> actions(std::optional<Screen> screen) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding;
    static const QList<Binding> &bindings();
    // The bet button of the bet per line in play.
    int betButton() const;
    void play();
    void stepBet(int by);
    void stepLines(int by);
    void labelMainButtons();
    void labelDoubleUpButtons(QGraphicsScene *scene);

    GameAssembly &m_game;
    StageView &m_view;
    WindowActions m_window;
    QList<std::pair<std::optional<Screen>, QAction *>> m_keys;
    bool m_doubleUpLabelled = false;
};
