// SPDX-License-Identifier: MIT
// What the double-up screen needs of the main window.
#pragma once

#include <QString>

class DoubleUpHost
{
public:
    virtual ~DoubleUpHost() = default;

    // Puts the main screen back in the view and repaints it at once.
    virtual void showMainScreen() = 0;
    // The double-up has ended with this amount (0 when the gamble was lost).
    virtual void doubleUpEnded(qint32 amount) = 0;
    // A guess is settled: what was guessed, the suit drawn, and the amount now at stake.
    virtual void guessSettled(const QString &guess, const QString &card, qint32 amountAfter) = 0;
};
