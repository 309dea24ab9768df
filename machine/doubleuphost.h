// SPDX-License-Identifier: MIT
// What the double-up needs of the machine: the amount at stake and the guesses made are held
// there, and every guess is stored through it.
#pragma once

#include <QList>
#include <QString>

class DoubleUpHost
{
public:
    virtual ~DoubleUpHost() = default;

    // Whether a double-up is on: held there alone, the gamble's steps only show it.
    virtual bool gambling() const = 0;
    // What is at stake now: the win that went in, then what each guess left.
    virtual qint32 amountAtStake() const = 0;
    virtual int guessesMade() const = 0;

    // A guess is settled: what was guessed, the suit drawn, and the amount now at stake. The
    // host holds the new amount and the guess from now on, and the result must be stored by
    // the time this returns; the card is shown only afterwards. False when it could not be
    // stored: the guess did not happen.
    virtual bool guessSettled(const QString &guess, const QString &card, qint32 amountAfter) = 0;
    // Whether a guess can be settled now: not while the store cannot keep its outcome.
    virtual bool canSettle() const { return true; }
    // The double-up has ended with this amount (0 when the gamble was lost). False when that
    // could not be stored: the gamble goes on.
    virtual bool doubleUpEnded(qint32 amount) = 0;
    // The suits of the cards the double-ups drew, oldest first, as far back as the machine
    // keeps them: from what is stored, so they come back after a restart.
    virtual QList<int> cardsDrawn() const = 0;
};
