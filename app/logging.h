// SPDX-License-Identifier: MIT
// The logging categories of the program around the game: quiet below warnings, the signals'
// one line excepted, unless the rules turn them on, e.g.
// QT_LOGGING_RULES="farrowind.window.info=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWindow) // farrowind.window: the display platform (info) and the window
Q_DECLARE_LOGGING_CATEGORY(
    lcQuitSignals) // farrowind.signals: termination signals (info: the one line that says the program ends on one)
