// SPDX-License-Identifier: MIT
// The one message the game ever shows before it ends on its own.
#pragma once

#include <QString>

// Shows text in a message box with an OK button, then ends the program with exit code 1.
[[noreturn]] void showFatalMessageAndExit(const QString &text);

// Routes the reels' fatal range check to showFatalMessageAndExit.
void installFatalMessageBox();
