// SPDX-License-Identifier: MIT
// What the Player Menu needs of the main window.
#pragma once

#include <QString>

class PlayerMenuHost
{
public:
    virtual ~PlayerMenuHost() = default;

    // The caption of the main window's balance label `played`.
    virtual QString balanceText() const = 0;
    virtual void setBalanceText(const QString &text) = 0;
    // The caption of the pending win label `winValue`.
    virtual QString pendingWinText() const = 0;
    virtual void setPendingWinText(const QString &text) = 0;
    // Switches the game type: -1 Percent, anything else Credits; zeroes the five numbers.
    virtual void setGameType(qint16 type) = 0;
    // Withdraws the double-up offer once its win has been paid out.
    virtual void hideDoubleUp() = 0;
};
