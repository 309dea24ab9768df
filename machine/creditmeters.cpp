// SPDX-License-Identifier: MIT
#include "machine/creditmeters.h"

#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

// Keeps the meter totals both in memory and in the settings store, one key per meter. Construction
// reads each total and writes it back; setTotal later updates both copies and signals changed().
CreditMeters::CreditMeters(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    for (Meter meter : {Meter::In, Meter::Out, Meter::Played, Meter::Won})
        load(meter);
}

QString CreditMeters::key(Meter meter)
{
    using namespace StoredSettings;
    switch (meter) {
    case Meter::In: return CredIn;
    case Meter::Out: return CredOut;
    case Meter::Played: return CredPlayed;
    case Meter::Won: break;
    }
    return CredWon;
}

void CreditMeters::load(Meter meter)
{
    using namespace StoredSettings;
    const qint64 total = m_store.readWhole(MetersApplication, MetersSection, key(meter));
    m_store.write(MetersApplication, MetersSection, key(meter), CaptionNumber::text(total));
    // The enum's order is the array index, so In is 0 and Won is 3.
    m_totals[int(meter)] = total;
}

bool CreditMeters::setTotal(Meter meter, qint64 total)
{
    using namespace StoredSettings;
    const bool stored = m_store.write(MetersApplication, MetersSection, key(meter), CaptionNumber::text(total));
    // The total in memory changes even when the write failed; only the returned false tells the
    // caller that the store lags behind.
    m_totals[int(meter)] = total;
    emit changed();
    return stored;
}
