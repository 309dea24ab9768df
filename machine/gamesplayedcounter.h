// SPDX-License-Identifier: MIT
// The count of games played, kept in the settings store across runs.
#pragma once

#include <QString>

class SettingsStore;

namespace GamesPlayedCounter {

// Adds one game to the stored count and returns the new count. A stored text that does not
// begin with a number counts as 0; the count is 64-bit and stops at its upper limit.
qint64 countGame(SettingsStore &store);

// The stored form: one leading blank for 0 or more (" 17"), a minus sign otherwise ("-3").
QString storedText(qint64 count);

} // namespace GamesPlayedCounter
