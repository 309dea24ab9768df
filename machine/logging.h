// SPDX-License-Identifier: MIT
// Every logging category of the game, in one place, with its default level: quiet below
// warnings (the signals' one line excepted) unless the rules turn them on, e.g.
// QT_LOGGING_RULES="farrowind.frames.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFrames) // farrowind.frames: a game's start and stop and the first frame, timestamped
Q_DECLARE_LOGGING_CATEGORY(
    lcSteps) // farrowind.steps: each frame of the spinning reels, timestamped, with the steps it shows
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // farrowind.settings: stored files that are damaged or cannot be written
Q_DECLARE_LOGGING_CATEGORY(lcPaint)    // farrowind.paint: what the view paints
Q_DECLARE_LOGGING_CATEGORY(lcArtwork)  // farrowind.artwork: pictures and their disk cache
Q_DECLARE_LOGGING_CATEGORY(lcSound)    // farrowind.sound: the sound device and the mixer
Q_DECLARE_LOGGING_CATEGORY(lcWindow)   // farrowind.window: the display platform (info) and the window
Q_DECLARE_LOGGING_CATEGORY(
    lcQuitSignals) // farrowind.signals: termination signals (info: the one line that says the program ends on one)
