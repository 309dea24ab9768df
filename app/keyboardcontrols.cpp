// SPDX-License-Identifier: MIT
#include "app/keyboardcontrols.h"

#include "rules/cardgamble.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include "rules/gametables.h"

#include <QAction>
#include <QKeyEvent>

#include <algorithm>

namespace {
// The button (1 to 5) that chooses a value; 1 when none does.
int indexOf(const std::array<int, 5> &table, int value)
{
    // A negative index is raised to 0 before 1 is added, so the result can index the screen's
    // button arrays, which count from 1: index 2 gives button 3, index -1 gives button 1.
    return std::max(0, GameTables::choiceIndex(table, value)) + 1;
}

struct Label
{
    // The name by which the double-up screen's control() looks the button up.
    const char *control;
    // Kept in the source language; tr() translates it when the label is set, once a translator can
    // be in place.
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

// One key of one screen (none: of every screen): its shortcut, whether holding it down
// repeats it, the action's name and what it does.
struct KeyboardControls::Binding
{
    std::optional<Screen> screen;
    QKeySequence shortcut;
    bool repeats;
    const char *name;
    // Takes the object as an argument because the table is shared by all instances and can capture
    // none of them.
    std::function<void(KeyboardControls &)> act;
};

// The table is built on the first call and then reused. Its order matters only between entries
// that match the same key on the same screen, where press() would take the first.
const QList<KeyboardControls::Binding> &KeyboardControls::bindings()
{
    using S = Screen;
    // The outer call fixes the colour; the function it returns fetches the double-up screen only
    // when the key is pressed, so building the table does not create that screen.
    const auto guess = [](int colour) {
        return [colour](KeyboardControls &k) { k.m_game.navigator().doubleUpScreen().guessColour(colour); };
    };
    const auto suit = [](int card) {
        return [card](KeyboardControls &k) { k.m_game.navigator().doubleUpScreen().guessSuit(card); };
    };
    // A pointer to member names the button without needing a screen yet; it is resolved against
    // the game's own screen at each press.
    const auto press = [](PictureButton *MainScreen::*button) {
        return [button](KeyboardControls &k) { (k.m_game.screen().*button)->click(); };
    };
    // A window action may be left unset, and calling an empty std::function would throw, so it is
    // tested first.
    const auto window = [](std::function<void()> WindowActions::*which) {
        return [which](KeyboardControls &k) {
            if (k.m_window.*which)
                (k.m_window.*which)();
        };
    };
    // Held down, only the arrows step on: a held letter must not switch a choice back and forth.
    static const QList<Binding> all = {
        {S::Main, QKeySequence(Qt::Key_Space), false, "play", [](KeyboardControls &k) { k.play(); }},
        {S::Main, QKeySequence(Qt::Key_Left), true, "lowerBet", [](KeyboardControls &k) { k.stepBet(-1); }},
        {S::Main, QKeySequence(Qt::Key_Right), true, "raiseBet", [](KeyboardControls &k) { k.stepBet(1); }},
        {S::Main, QKeySequence(Qt::Key_Up), true, "moreLines", [](KeyboardControls &k) { k.stepLines(1); }},
        {S::Main, QKeySequence(Qt::Key_Down), true, "fewerLines", [](KeyboardControls &k) { k.stepLines(-1); }},
        {S::Main, QKeySequence(Qt::Key_A), false, "autoPlay", press(&MainScreen::autoPlayButton)},
        {S::Main, QKeySequence(Qt::Key_D), false, "doubleUp", press(&MainScreen::doubleUpButton)},
        {S::Main, QKeySequence(Qt::Key_S), false, "scoreCard", press(&MainScreen::scoreCardButton)},
        {S::Main, QKeySequence(Qt::Key_P), false, "playerMenu", press(&MainScreen::menuButton)},
        // QUIT is a button of the main screen only.
        {S::Main, QKeySequence(Qt::CTRL | Qt::Key_Q), false, "quit", press(&MainScreen::quitButton)},
        {S::Main, QKeySequence(Qt::Key_Escape), false, "leaveFullScreen", window(&WindowActions::leaveFullScreen)},
        {S::DoubleUp, QKeySequence(Qt::Key_R), false, "red", guess(CardGamble::Red)},
        {S::DoubleUp, QKeySequence(Qt::Key_B), false, "black", guess(CardGamble::Black)},
        {S::DoubleUp, QKeySequence(Qt::Key_H), false, "hearts", suit(CardGamble::Hearts)},
        {S::DoubleUp, QKeySequence(Qt::Key_D), false, "diamonds", suit(CardGamble::Diamonds)},
        {S::DoubleUp, QKeySequence(Qt::Key_S), false, "spades", suit(CardGamble::Spades)},
        {S::DoubleUp, QKeySequence(Qt::Key_C), false, "clubs", suit(CardGamble::Clubs)},
        {S::DoubleUp, QKeySequence(Qt::Key_T), false, "takeWin",
         [](KeyboardControls &k) { k.m_game.navigator().doubleUpScreen().takeWin(); }},
        {S::DoubleUp, QKeySequence(Qt::Key_Escape), false, "leaveFullScreen", window(&WindowActions::leaveFullScreen)},
        // As "Exit Scorecard" does.
        {S::ScoreCard, QKeySequence(Qt::Key_Escape), false, "closeScoreCard",
         [](KeyboardControls &k) { k.m_view.closeBlocking(); }},
        {std::nullopt, QKeySequence(Qt::Key_F11), false, "toggleFullScreen", window(&WindowActions::toggleFullScreen)},
        {std::nullopt, QKeySequence(Qt::Key_M), false, "toggleMute", window(&WindowActions::toggleMute)},
    };
    return all;
}

// Makes one action for each binding, then watches the view for keys. A key press goes from
// eventFilter() to press(), which compares shortcuts itself and triggers the matching action; the
// action then runs the binding's function on this object. The actions are children of this object
// and are deleted with it.
KeyboardControls::KeyboardControls(GameAssembly &game, StageView &view, WindowActions actions, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_view(view)
    , m_window(std::move(actions))
{
    for (const Binding &binding : bindings()) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(binding.name));
        action->setShortcut(binding.shortcut);
        action->setAutoRepeat(binding.repeats);
        // The function is copied into the connection, which then needs nothing from the table
        // entry.
        connect(action, &QAction::triggered, this, [this, act = binding.act] { act(*this); });
        m_keys.append({binding.screen, action});
    }
    // A key press may be delivered to the view or to its viewport, so both are filtered.
    m_view.installEventFilter(this);
    m_view.viewport()->installEventFilter(this);
    labelMainButtons();
    // The double-up screen is made on first use: its buttons are labelled when it first shows.
    connect(&m_view, &StageView::sceneShown, this, [this](QGraphicsScene *scene) {
        // The shown screen is tested before labelDoubleUpButtons() asks for the double-up screen,
        // which would otherwise be created while another screen is up.
        if (!m_doubleUpLabelled && scene && screenShown() == Screen::DoubleUp)
            labelDoubleUpButtons(scene);
    });
}

// The filters are taken off the view here, so the view must outlive this object.
KeyboardControls::~KeyboardControls()
{
    m_view.removeEventFilter(this);
    m_view.viewport()->removeEventFilter(this);
}

KeyboardControls::Screen KeyboardControls::screenShown() const
{
    return m_game.navigator().shown();
}

// The match is exact: asking for the main screen leaves out F11 and M, which come only when no
// screen is given.
QList<QAction *> KeyboardControls::actions(std::optional<Screen> screen) const
{
    QList<QAction *> found;
    for (const auto &[on, action] : m_keys)
        if (on == screen)
            found << action;
    return found;
}

bool KeyboardControls::press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // Shift and the keypad change no key's meaning.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl, Alt and Meta stay part of the key, so Shift+R matches R but Ctrl+R does not.
    const QKeySequence pressed(QKeyCombination(held, Qt::Key(key)));
    const Screen screen = screenShown();
    for (const auto &[on, action] : m_keys) {
        // An entry without a screen is compared on every screen. On the double-up screen, D passes
        // over the main screen's "doubleUp" and reaches "diamonds".
        if ((on && *on != screen) || action->shortcut() != pressed)
            continue;
        // A repeat of a key that must not repeat does nothing but still counts as handled, so
        // holding Space down plays one game and the repeats go no further.
        if (!autoRepeat || action->autoRepeat())
            action->trigger();
        return true;
    }
    // A held key that means nothing here is not passed on either, unless it is a chord.
    return autoRepeat && held == Qt::NoModifier;
}

int KeyboardControls::betButton() const
{
    // Read from the machine each time, so the keys go on from a bet chosen with the mouse.
    return indexOf(GameTables::BetChoices, m_game.session().machine().values().betPerLine);
}

void KeyboardControls::play()
{
    // Clicking the button takes the same path as the mouse: the bet is chosen first, and the game
    // is played if it is accepted.
    m_game.screen().betButtons[betButton()]->click();
}

void KeyboardControls::stepBet(int by)
{
    // There is no wrapping round: from button 5 a step up gives 6, which the range test drops, as
    // it does 0 below button 1.
    const int bet = betButton() + by;
    // Set through the session, because clicking a bet button would also play a game.
    if (bet >= 1 && bet <= 5)
        m_game.session().chooseBet(GameTables::BetChoices[std::size_t(bet - 1)]);
}

void KeyboardControls::stepLines(int by)
{
    // A line button only chooses lines, so here the click itself can be used; the ends stop as
    // they do for the bet.
    const int lines = indexOf(GameTables::LineChoices, m_game.session().machine().values().linesPlayed) + by;
    if (lines >= 1 && lines <= 5)
        m_game.screen().lineButtons[lines]->click();
}

// Returning true ends the event's delivery, so a key used here never reaches the stage's controls
// as well. Unused keys and other events go on as usual.
bool KeyboardControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // A window drawn on the stage that has the keyboard, or blocks the stage, keeps its keys:
        // what it leaves reaches neither these keys nor the stage's controls.
        if (m_view.windows().holdKeys())
            return true;
        // The cast relies on the type test above: a KeyPress event is a QKeyEvent.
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
        // The number is filled in after translation, so one translated text serves all five
        // buttons.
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
    DoubleUpScreen &d = m_game.navigator().doubleUpScreen();
    // Returning here leaves m_doubleUpLabelled false, so the next showing tries again.
    if (d.scene() != scene)
        return;
    // A name for which the screen has no control is passed over, and the rest are still labelled.
    for (const Label &label : DoubleUpLabels)
        if (QGraphicsObject *control = d.control(QLatin1String(label.control)))
            control->setToolTip(tr(label.text));
    m_doubleUpLabelled = true;
}
