// SPDX-License-Identifier: MIT
// The sound's logging category, quiet below warnings unless the rules turn it on, e.g.
// QT_LOGGING_RULES="farrowind.sound.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSound) // farrowind.sound: the sound device and the mixer
