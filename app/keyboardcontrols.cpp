// SPDX-License-Identifier: MIT
#include "app/keyboardcontrols.h"

#include "rules/cardgamble.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/screens/gamecontroller.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include "rules/gametables.h"

#include <QKeyEvent>

#include <algorithm>

namespace {
// The button (1 to 5) that chooses a value; 1 when none does.
int indexOf(const std::array<int, 5> &table, int value)
{
    return std::max(0, GameTables::choiceIndex(table, value)) + 1;
}

struct Label
{
    const char *control;
    const char *text;
};

const Label DoubleUpLabels[] = {
    {"red", QT_TRANSLATE_NOOP("KeyboardControls", "Red (R)")},
    {"black", QT_TRANSLATE_NOOP("KeyboardControls", "Black (B)")},
    {"heart", QT_TRANSLATE_NOOP("KeyboardControls", "Hearts (H)")},
    {"diamond", QT_TRANSLATE_NOOP("KeyboardControls", "Diamonds (D)")},
    {"spade", QT_TRANSLATE_NOOP("KeyboardControls", "Spades (S)")},
    {"club", QT_TRANSLATE_NOOP("KeyboardControls", "Clubs (C)")},
    {"back", QT_TRANSLATE_NOOP("KeyboardControls", "Take the win (T)")},
};
} // namespace

KeyboardControls::KeyboardControls(GameController &game, StageView &view, WindowActions actions, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_view(view)
    , m_actions(std::move(actions))
{
    m_view.installEventFilter(this);
    m_view.viewport()->installEventFilter(this);
    labelMainButtons();
    // The double-up screen is made on first use: its buttons are labelled when it first shows.
    connect(&m_view, &StageView::sceneShown, this, [this](QGraphicsScene *scene) {
        if (!m_doubleUpLabelled && scene && screenShown() == Screen::DoubleUp)
            labelDoubleUpButtons(scene);
    });
}

KeyboardControls::~KeyboardControls()
{
    m_view.removeEventFilter(this);
    m_view.viewport()->removeEventFilter(this);
}

KeyboardControls::Screen KeyboardControls::screenShown() const
{
    if (m_view.scene() == m_game.screen().scene())
        return Screen::Main;
    // An emptied view has no keys of its own, as the scorecard has none but Esc.
    if (m_game.scoreCardOpen() || !m_view.scene())
        return Screen::ScoreCard;
    return Screen::DoubleUp;
}

bool KeyboardControls::press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // Held down, only the arrows step on; a held letter must not switch a choice back and forth.
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (autoRepeat && !arrow)
        return true;
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const Screen screen = screenShown();
    if (held == Qt::ControlModifier && key == Qt::Key_Q) {
        // QUIT is a button of the main screen only.
        if (screen == Screen::Main)
            m_game.quitClicked();
        return screen == Screen::Main;
    }
    if (held != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_F11:
        if (m_actions.toggleFullScreen)
            m_actions.toggleFullScreen();
        return true;
    case Qt::Key_M:
        if (m_actions.toggleMute)
            m_actions.toggleMute();
        return true;
    case Qt::Key_Escape:
        if (screen == Screen::ScoreCard)
            m_view.closeBlocking(); // as "Exit Scorecard" does
        else if (m_actions.leaveFullScreen)
            m_actions.leaveFullScreen();
        return true;
    }
    switch (screen) {
    case Screen::Main: return pressOnMain(key);
    case Screen::DoubleUp: return pressOnDoubleUp(key);
    case Screen::ScoreCard: return false;
    }
    return false;
}

bool KeyboardControls::pressOnMain(int key)
{
    const int bet = indexOf(GameTables::BetChoices, m_game.session().machine().values().betPerLine);
    const int lines = indexOf(GameTables::LineChoices, m_game.session().machine().values().linesPlayed);
    switch (key) {
    case Qt::Key_Space: m_game.betClicked(bet); return true;
    case Qt::Key_Left:
        if (bet > 1)
            m_game.chooseBet(bet - 1);
        return true;
    case Qt::Key_Right:
        if (bet < 5)
            m_game.chooseBet(bet + 1);
        return true;
    case Qt::Key_Up:
        if (lines < 5)
            m_game.linesClicked(lines + 1);
        return true;
    case Qt::Key_Down:
        if (lines > 1)
            m_game.linesClicked(lines - 1);
        return true;
    case Qt::Key_A: m_game.autoPlayClicked(); return true;
    case Qt::Key_D: m_game.doubleUpClicked(); return true;
    case Qt::Key_S: m_game.scoreCardClicked(); return true;
    case Qt::Key_P: m_game.menuClicked(); return true;
    }
    return false;
}

bool KeyboardControls::pressOnDoubleUp(int key)
{
    DoubleUpScreen &d = m_game.doubleUpScreen();
    switch (key) {
    case Qt::Key_R: d.guessColour(CardGamble::Red); return true;
    case Qt::Key_B: d.guessColour(CardGamble::Black); return true;
    case Qt::Key_H: d.guessSuit(CardGamble::Hearts); return true;
    case Qt::Key_D: d.guessSuit(CardGamble::Diamonds); return true;
    case Qt::Key_S: d.guessSuit(CardGamble::Spades); return true;
    case Qt::Key_C: d.guessSuit(CardGamble::Clubs); return true;
    case Qt::Key_T: d.takeWin(); return true;
    }
    return false;
}

bool KeyboardControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (press(key->key(), key->modifiers(), key->isAutoRepeat()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardControls::labelMainButtons()
{
    MainScreen &s = m_game.screen();
    for (int i = 1; i <= 5; ++i) {
        s.betButtons[i]->setToolTip(tr("%1 BET: plays a game at %1 credits a line\n"
                                       "Space plays again at the chosen bet; Left/Right choose the bet")
                                        .arg(GameTables::BetChoices[std::size_t(i - 1)]));
        s.lineButtons[i]->setToolTip(
            tr("%1 LINES\nUp/Down: more or fewer lines").arg(GameTables::LineChoices[std::size_t(i - 1)]));
    }
    s.autoPlayButton->setToolTip(tr("AUTO PLAY (A)"));
    s.doubleUpButton->setToolTip(tr("DOUBLE UP (D)"));
    s.scoreCardButton->setToolTip(tr("SCORECARD (S)"));
    s.menuButton->setToolTip(tr("Player Menu (P)"));
    s.quitButton->setToolTip(tr("QUIT (Ctrl+Q)"));
}

void KeyboardControls::labelDoubleUpButtons(QGraphicsScene *scene)
{
    DoubleUpScreen &d = m_game.doubleUpScreen();
    if (d.scene() != scene)
        return;
    for (const Label &label : DoubleUpLabels)
        if (QGraphicsObject *control = d.control(QLatin1String(label.control)))
            control->setToolTip(tr(label.text));
    m_doubleUpLabelled = true;
}
