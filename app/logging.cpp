// SPDX-License-Identifier: MIT
#include "app/logging.h"

// Defines the logging categories, each with its default lowest level.
Q_LOGGING_CATEGORY(lcWindow, "farrowind.window", QtWarningMsg)
Q_LOGGING_CATEGORY(lcQuitSignals, "farrowind.signals", QtInfoMsg)
