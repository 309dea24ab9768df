// SPDX-License-Identifier: MIT
#include "machine/creditmeters.h"

#include "machine/settingsstore.h"

// Turns a meter into its settings key by a switch.
QString CreditMeters::key(Meter meter)
{
    using namespace StoredSettings;
    switch (meter) {
    case Meter::In: return CredIn;
    case Meter::Out: return CredOut;
    case Meter::Played: return CredPlayed;
    // Leaves for the final return, which also answers any value outside the enum.
    case Meter::Won: break;
    }
    return CredWon;
}
