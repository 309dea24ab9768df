// SPDX-License-Identifier: MIT
// The logging categories of the machine, with their default level: quiet below warnings unless
// the rules turn them on, e.g. QT_LOGGING_RULES="farrowind.frames.debug=true". Each room of ui/
// declares the categories it logs to (ui/stage/logging.h, ui/art/logging.h,
// ui/sound/logging.h), the program its own in app/logging.h.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFrames) // farrowind.frames: a game's start and stop and the first frame, timestamped
Q_DECLARE_LOGGING_CATEGORY(
    lcSteps) // farrowind.steps: each frame of the spinning reels, timestamped, with the steps it shows
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // farrowind.settings: stored files that are damaged or cannot be written
