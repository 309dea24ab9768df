// SPDX-License-Identifier: MIT
// The per-user store of the meters and the games counter: one INI file per application.
#pragma once

#include "machine/logging.h"
#include <QString>

// Every name the game stores under; nothing else is ever written.
namespace StoredSettings {
inline const QString Organisation = QStringLiteral("farrowind");

inline const QString MetersApplication = QStringLiteral("Ostravel");
inline const QString MetersSection = QStringLiteral("meters");
inline const QString CredIn = QStringLiteral("CredIn");
inline const QString CredOut = QStringLiteral("CredOut");
inline const QString CredPlayed = QStringLiteral("CredPlayed");
inline const QString CredWon = QStringLiteral("CredWon");

inline const QString GamesApplication = QStringLiteral("Games");
inline const QString GamesSection = QStringLiteral("Farrowind");
inline const QString GamesPlayed = QStringLiteral("GamesPlayed");
} // namespace StoredSettings

class SettingsStore
{
public:
    // The file that holds an application's values: $XDG_CONFIG_HOME/farrowind/<application>.ini,
    // or ~/.config/farrowind/<application>.ini when XDG_CONFIG_HOME is not set.
    static QString filePath(const QString &application);

    // The stored text, or defaultValue when the key is absent. A damaged file logs a warning
    // and yields whatever could still be read from it.
    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const;

    // Stores the text and syncs the file at once. False (and a warning) when the file could
    // not be written; the caller carries on either way.
    bool write(const QString &application, const QString &section, const QString &key, const QString &value);

    // A stored whole number, "0" when absent. Text that is not a number reads as the number
    // it starts with (0 when none), rounded half to even, and logs a warning naming the key.
    qint64 readWhole(const QString &application, const QString &section, const QString &key) const;

    // The stored text read as a whole number, exactly so up to the 64-bit limits.
    static qint64 wholeNumber(const QString &text, bool *isNumber = nullptr);
};

// a + b, held at the 64-bit limits instead of wrapping round.
qint64 addSaturated(qint64 a, qint64 b);
