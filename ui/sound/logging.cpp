// SPDX-License-Identifier: MIT
#include "ui/sound/logging.h"

// The last argument is the lowest level shown without any rules.
Q_LOGGING_CATEGORY(lcSound, "farrowind.sound", QtWarningMsg)
