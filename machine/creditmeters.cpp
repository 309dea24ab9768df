// SPDX-License-Identifier: MIT
#include "machine/creditmeters.h"

#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

CreditMeters::CreditMeters(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    addToCreditsIn(0);
    addToCreditsOut(0);
    addToCreditsPlayed(0);
    addToCreditsWon(0);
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

void CreditMeters::addToCreditsIn(qint64 amount)
{
    addToMeter(Meter::In, amount);
}

void CreditMeters::addToCreditsOut(qint64 amount)
{
    addToMeter(Meter::Out, amount);
}

void CreditMeters::addToCreditsPlayed(qint64 amount)
{
    addToMeter(Meter::Played, amount);
}

void CreditMeters::addToCreditsWon(qint64 amount)
{
    addToMeter(Meter::Won, amount);
}

void CreditMeters::addToMeter(Meter meter, qint64 amount)
{
    using namespace StoredSettings;
    // No cached copy: the store is the only record, so a value changed there is picked up.
    const qint64 total = addSaturated(m_store.readWhole(MetersApplication, MetersSection, key(meter)), amount);
    m_store.write(MetersApplication, MetersSection, key(meter), CaptionNumber::text(total));
    m_totals[int(meter)] = total;
    emit changed();
}

bool CreditMeters::setTotal(Meter meter, qint64 total)
{
    using namespace StoredSettings;
    const bool stored = m_store.write(MetersApplication, MetersSection, key(meter), CaptionNumber::text(total));
    m_totals[int(meter)] = total;
    emit changed();
    return stored;
}
