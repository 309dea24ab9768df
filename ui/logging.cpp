// SPDX-License-Identifier: MIT
#include "ui/logging.h"

// Each name here must match its declaration in the header to link.
Q_LOGGING_CATEGORY(lcPaint, "farrowind.paint", QtWarningMsg)
Q_LOGGING_CATEGORY(lcArtwork, "farrowind.artwork", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "farrowind.sound", QtWarningMsg)
