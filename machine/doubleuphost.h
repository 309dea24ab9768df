// SPDX-License-Identifier: MIT
// What the double-up needs of the main window: its gamble stores through it, its screen
// hands the view back to it.
#pragma once

#include <QString>

class DoubleUpHost
{
public:
    virtual ~DoubleUpHost() = default;

    // A guess is settled: what was guessed, the suit drawn, and the amount now at stake. The
    // result must be stored by the time this returns; the card is shown only afterwards.
    virtual void guessSettled(const QString &guess, const QString &card, qint32 amountAfter) = 0;
    // Whether a guess can be settled now: not while the store cannot keep its outcome.
    virtual bool canSettle() const { return true; }
    // The double-up has ended with this amount (0 when the gamble was lost).
    virtual void doubleUpEnded(qint32 amount) = 0;
};
