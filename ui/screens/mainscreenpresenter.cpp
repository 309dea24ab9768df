// SPDX-License-Identifier: MIT
#include "ui/screens/mainscreenpresenter.h"

#include "machine/gamerecord.h"
#include "machine/gamesession.h"
#include "rules/captionnumber.h"
#include "rules/gametables.h"
#include "rules/paylines.h"
#include "ui/screens/mainscreen.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/stage/stageaccess.h"
#include "ui/stage/stageitems.h"

#include <algorithm>

// Redraws the main screen from the session, which it only reads, each time a signal reports a
// change. Machine changes go through showMachine(), which sets captions, button marks and the
// notice; a spin's start erases the win strokes, and a finished or restored game may draw new
// ones. The reel window is given a pointer to m_winLines, and the strokes' callbacks refer to the
// screen, so the two depend on each other's lifetime.
MainScreenPresenter::MainScreenPresenter(const GameSession &session, MainScreen &screen, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_screen(screen)
    , m_winLines([&screen](const QRect &r) { screen.reelWindow->changed(r); })
{
    m_winLines.setErasedHandler([&screen](int line) { screen.reelWindow->strokeErased(line); });
    screen.reelWindow->setWinLines(&m_winLines);
    for (int line = 1; line <= GameTables::LineCount; ++line)
        m_payLineMarkers.add(line, plate(line), screen.platePictures[line], screen.plateOffPictures[line]);
    m_payLineMarkers.arrange();

    connect(&session.machine(), &MachineState::changed, this, &MainScreenPresenter::showMachine);
    connect(&session, &GameSession::spinStarted, this, [this] { m_winLines.eraseAllWinLines(); });
    connect(&session, &GameSession::gameEnded, this, [this](const LineWins &wins) {
        // A small return is not celebrated: its amount shows, its lines do not.
        if (!m_session.lastWinQuiet())
            drawWinLines(wins);
    });
    // A restored game is judged by its own record, not by lastWinQuiet(). The stake is widened to
    // 64 bits before multiplying, so it cannot overflow an int; 5 lines at a bet of 2 give 10.
    connect(&session, &GameSession::lastGameRestored, this, [this](const GameRecord &last, const LineWins &wins) {
        if (!m_session.isQuietWin(wins.total, qint64(last.lines) * last.bet))
            drawWinLines(wins);
    });
    connect(&session, &GameSession::noticeChanged, this, &MainScreenPresenter::showNotice);
    showMachine();
    showNotice();
}

MainScreenPresenter::~MainScreenPresenter() = default;

void MainScreenPresenter::showMachine()
{
    MainScreen &s = m_screen;
    const MachineState &m = m_session.machine();
    // The chosen bet and lines are marked as the machine holds them, whoever chose them.
    markBet(m.betChosen() ? GameTables::choiceIndex(GameTables::BetChoices, m.values().betPerLine) + 1 : 0);
    // At least 1, because markLines() uses button - 1 as an index into LineChoices, and 0 would
    // turn into a huge std::size_t.
    markLines(std::max(1, GameTables::choiceIndex(GameTables::LineChoices, m.values().linesPlayed) + 1));
    // Types other than Credits show played, returned and percent; Credits shows the balance in the
    // same label that otherwise holds the played amount, and hides the rest.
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
    // Whether the balance is empty decides the hint on the notice line.
    showNotice();
}

QString MainScreenPresenter::noCreditsHint() const
{
    const MachineState &m = m_session.machine();
    // Each condition rules the hint out: another game type, windows not allowed now, credits left,
    // a win not yet collected, or a double-up on offer, which could still bring credits.
    if (!m.isCredits() || !m.canOpenWindows() || m.balance() != 0 || m.uncollectedWin() != 0 || m.doubleUpOffered())
        return {};
    return tr("No credits: press MENU (P), then Add Credits");
}

void MainScreenPresenter::showNotice()
{
    // The session's own notices come first; the hint fills the line while it is empty.
    QString text = m_session.shownNotice();
    if (text.isEmpty())
        text = noCreditsHint();
    // With nothing to say the label keeps its old text and is only hidden below.
    if (!text.isEmpty())
        m_screen.notice->setText(text);
    m_screen.notice->setVisible(!text.isEmpty());
}

// Button 0 matches none of 1 to 5, so it clears every mark. m_markedBet starts at -1, so the first
// call always draws, even for 0; later calls with the same button return early.
void MainScreenPresenter::markBet(int button)
{
    if (button == m_markedBet)
        return;
    m_markedBet = button;
    MainScreen &s = m_screen;
    for (int i = 1; i <= 5; ++i) {
        s.betButtons[i]->setPicture(i == button ? s.betSelectedPictures[i] : s.betPictures[i]);
        StageAccess::setChecked(s.betButtons[i], i == button);
    }
}

void MainScreenPresenter::markLines(int button)
{
    if (button == m_markedLines)
        return;
    m_markedLines = button;
    MainScreen &s = m_screen;
    for (int i = 1; i <= 5; ++i) {
        // The button of the choice already in play is disabled, and the other four are enabled
        // again.
        s.lineButtons[i]->setEnabled(i != button);
        s.lineButtons[i]->setPicture(i == button ? s.lineSelectedPictures[i] : s.linePictures[i]);
        StageAccess::setChecked(s.lineButtons[i], i == button);
    }
    // Buttons count from 1 and the array from 0, so button 3 reads LineChoices[2]. That number of
    // lines decides which plates are visible and how many markers are lit.
    const int lines = GameTables::LineChoices[std::size_t(button - 1)];
    for (int line = 1; line <= GameTables::LineCount; ++line)
        plate(line)->setVisible(line <= lines);
    m_payLineMarkers.show(lines);
}

// Only adds strokes; those of the game before are erased by the spinStarted handler.
void MainScreenPresenter::drawWinLines(const LineWins &wins)
{
    for (int line = 1; line <= GameTables::LineCount; ++line)
        if (wins.won(line))
            m_winLines.drawWinLine(line);
}

// Marker slots count from 0 and linePlates from 1: slot 0 is plate 1 and slot 19 is plate 20. A
// line's plate follows its slot, not its line number.
ImageItem *MainScreenPresenter::plate(int line) const
{
    return m_screen.linePlates[PayLines::line(line).markerSlot + 1];
}
