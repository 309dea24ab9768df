// SPDX-License-Identifier: MIT
// The main screen's controls as a screen reader names them, in reading order.
#include "ui/screens/mainscreen.h"

#include "rules/gametables.h"
#include "ui/stage/stageaccess.h"
#include "ui/stage/stageitems.h"

#include <QCoreApplication>

// Gives the main screen's figures, messages and buttons a screen reader role, plus a translated
// name where their own text does not serve. The calls run in reading order, so moving a block
// changes what the listener meets first. The items must already be created, as the session line is
// dereferenced here. The checked states are only starting values, which MainScreenPresenter
// replaces as it follows the machine.
void MainScreen::describe()
{
    using StageAccess::Role;
    // The figures are named by their captions, which change with the game type.
    const std::pair<TextLabel *, TextLabel *> figures[] = {
        {stakeValue, stakeTitle},   {winValue, winTitle},         {balanceValue, balanceTitle},
        {returnValue, returnTitle}, {percentValue, percentTitle},
    };
    for (const auto &[figure, title] : figures) {
        StageAccess::describe(figure, Role::Figure);
        StageAccess::setTitle(figure, title);
    }
    StageAccess::describe(notice, Role::Label);
    // Read as the line it shows ("Session 0:12:34, net +120").
    StageAccess::describe(sessionLine, Role::Label);
    sessionLine->setToolTip(
        QCoreApplication::translate("MainScreen", "Time played and net result since the session began"));

    StageAccess::describe(autoPlayButton, Role::CheckBox, QCoreApplication::translate("MainScreen", "Auto play"));
    StageAccess::describe(menuButton, Role::Button, QCoreApplication::translate("MainScreen", "Player Menu"));
    StageAccess::describe(doubleUpButton, Role::Button, QCoreApplication::translate("MainScreen", "Double up"));
    for (int i = 1; i <= 5; ++i) {
        // Buttons count from 1 and the table from 0, so button 1 reads entry 0. markLines uses the
        // same entry, which keeps the spoken count equal to the number of plates shown.
        const int lines = GameTables::LineChoices[std::size_t(i - 1)];
        StageAccess::describe(lineButtons[i], Role::RadioButton,
                              lines == 1 ? QCoreApplication::translate("MainScreen", "Play 1 line")
                                         : QCoreApplication::translate("MainScreen", "Play %1 lines").arg(lines));
        // Button 1 is also where the presenter's lower limit falls when it works out the marked
        // line button.
        StageAccess::setChecked(lineButtons[i], i == 1);
    }
    for (int i = 1; i <= 5; ++i) {
        StageAccess::describe(betButtons[i], Role::Button,
                              QCoreApplication::translate("MainScreen", "Bet %1 per line")
                                  .arg(GameTables::BetChoices[std::size_t(i - 1)]));
        // No bet is checked at first, the same state as markBet(0).
        StageAccess::setChecked(betButtons[i], false);
    }
    StageAccess::describe(scoreCardButton, Role::Button, QCoreApplication::translate("MainScreen", "Scorecard"));
    StageAccess::describe(quitButton, Role::Button, QCoreApplication::translate("MainScreen", "Quit"));
}
