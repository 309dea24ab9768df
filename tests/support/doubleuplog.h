// SPDX-License-Identifier: MIT
// A double-up host that logs what it is asked, in order: each guess to store ("stored red
// hearts 20") and each ended double-up ("ended 20"), with the amounts handed back.
#pragma once

#include "machine/doubleuphost.h"

#include <QList>
#include <QStringList>

#include <functional>

struct DoubleUpLog final : DoubleUpHost
{
    QStringList calls;
    QList<qint32> handedBack;
    // Added to each stored guess's entry: what else held when it was stored.
    std::function<QString()> remark;

    void guessSettled(const QString &guess, const QString &card, qint32 amountAfter) override
    {
        calls << QStringLiteral("stored %1 %2 %3").arg(guess, card).arg(amountAfter) + (remark ? remark() : QString());
    }
    void doubleUpEnded(qint32 amount) override
    {
        handedBack << amount;
        calls << QStringLiteral("ended %1").arg(amount);
    }
};
