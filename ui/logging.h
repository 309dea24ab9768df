// SPDX-License-Identifier: MIT
// The logging categories of what the player sees and hears, quiet below warnings unless the
// rules turn them on, e.g. QT_LOGGING_RULES="farrowind.sound.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPaint)   // farrowind.paint: what the view paints
Q_DECLARE_LOGGING_CATEGORY(lcArtwork) // farrowind.artwork: pictures and their disk cache
Q_DECLARE_LOGGING_CATEGORY(lcSound)   // farrowind.sound: the sound device and the mixer
