// SPDX-License-Identifier: MIT
// Where the stored files live: one folder of the game's own under the user's configuration
// folder ($XDG_CONFIG_HOME, normally ~/.config).
#pragma once

#include <QString>

namespace StoredPaths {
// $XDG_CONFIG_HOME/farrowind
QString folder();
// A file in it.
QString file(const QString &name);
// An application's INI file in it: <application>.ini
QString iniFile(const QString &application);
} // namespace StoredPaths

namespace StoreLimits {
// No file the game writes comes near this; a larger one is damaged and not read.
constexpr qint64 MaxFileSize = qint64(1) << 20;
// Wins held back at the balance's top add up past the 32-bit limit; this keeps a damaged
// figure from overflowing the sums made of it.
constexpr qint64 HeldTop = qint64(1) << 48;
} // namespace StoreLimits
