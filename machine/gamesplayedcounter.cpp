// SPDX-License-Identifier: MIT
#include "machine/gamesplayedcounter.h"

#include "machine/settingsstore.h"

namespace GamesPlayedCounter {

// Reads the stored count, adds one, writes it back as text and returns the new figure.
qint64 countGame(SettingsStore &store)
{
    using namespace StoredSettings;
    const qint64 count = addSaturated(store.readWhole(GamesApplication, GamesSection, GamesPlayed), 1);
    store.write(GamesApplication, GamesSection, GamesPlayed, storedText(count));
    return count;
}

QString storedText(qint64 count)
{
    const QString digits = QString::number(count);
    // QString::number already writes the minus sign, so only 0 and above need the blank.
    return count >= 0 ? u' ' + digits : digits;
}

} // namespace GamesPlayedCounter
