// SPDX-License-Identifier: MIT
// A double-up host that logs what it is asked, in order: each guess to store ("stored red
// hearts 20") and each ended double-up ("ended 20"), with the amounts handed back. Like the
// machine, it holds what is at stake and the guesses made.
#pragma once

#include "machine/doubleuphost.h"
#include "rules/cardgamble.h"

#include <QList>
#include <QStringList>

#include <functional>

struct DoubleUpLog final : DoubleUpHost
{
    QStringList calls;
    QList<qint32> handedBack;
    // Added to each stored guess's entry: what else held when it was stored.
    std::function<QString()> remark;
    qint32 atStake = 0;
    int guesses = 0;
    bool inGamble = false;
    QList<int> cards;

    // A win goes into the double-up.
    void stake(qint32 amount)
    {
        atStake = amount;
        guesses = 0;
        inGamble = true;
    }
    bool gambling() const override { return inGamble; }
    qint32 amountAtStake() const override { return atStake; }
    int guessesMade() const override { return guesses; }
    // While set, nothing can be stored: every guess and end is refused ("refused ...").
    bool refuse = false;

    bool guessSettled(const QString &guess, const QString &card, qint32 amountAfter) override
    {
        if (refuse) {
            calls << QStringLiteral("refused %1 %2 %3").arg(guess, card).arg(amountAfter);
            return false;
        }
        calls << QStringLiteral("stored %1 %2 %3").arg(guess, card).arg(amountAfter) + (remark ? remark() : QString());
        atStake = amountAfter;
        ++guesses;
        cards << CardGamble::suitOf(card);
        return true;
    }
    QList<int> cardsDrawn() const override { return cards; }
    bool doubleUpEnded(qint32 amount) override
    {
        if (refuse) {
            calls << QStringLiteral("refused end %1").arg(amount);
            return false;
        }
        handedBack << amount;
        inGamble = false;
        calls << QStringLiteral("ended %1").arg(amount);
        return true;
    }
};
