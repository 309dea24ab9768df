// SPDX-License-Identifier: MIT
// What the double-up screen needs of the main window.
#pragma once

#include <QString>

class DoubleUpHost
{
public:
    virtual ~DoubleUpHost() = default;

    // Starts counting an amount up (the main window's count-up).
    virtual void startCountUp(qint32 credits) = 0;
    // 0 Credits, -1 Percent.
    virtual qint16 gameType() const = 0;
    // The caption of the main window's pending win label `winValue`.
    virtual void setPendingWinText(const QString &text) = 0;
    // Puts the main screen back in the view and repaints it at once.
    virtual void showMainScreen() = 0;
};
