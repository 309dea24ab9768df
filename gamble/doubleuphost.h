// SPDX-License-Identifier: MIT
// What the double-up screen needs of the main window.
#pragma once

#include <QtGlobal>

class DoubleUpHost
{
public:
    virtual ~DoubleUpHost() = default;

    // Puts the main screen back in the view and repaints it at once.
    virtual void showMainScreen() = 0;
    // The double-up has ended with this amount (0 when the gamble was lost).
    virtual void doubleUpEnded(qint32 amount) = 0;
};
