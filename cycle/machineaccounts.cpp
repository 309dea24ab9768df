// SPDX-License-Identifier: MIT
#include "cycle/machineaccounts.h"

#include "accounting/creditmeters.h"

// Credits move in the machine state first, and the meters then record what it reports as moved, so
// a refused switch or deposit leaves them untouched. Switching the game type and taking credits
// out share recordPayout.
MachineAccounts::MachineAccounts(MachineState &machine, std::function<CreditMeters &()> meters)
    : m_machine(machine)
    , m_meters(std::move(meters))
{
}

bool MachineAccounts::switchGameType(qint16 type)
{
    // The machine fills this in during the switch; it is recorded only once the switch is
    // accepted.
    MachineState::Payout payout;
    if (!m_machine.setGameType(type, &payout))
        return false;
    recordPayout(payout);
    return true;
}

bool MachineAccounts::addCredits(qint64 amount)
{
    if (!m_machine.addCredits(amount))
        return false;
    m_meters().addToCreditsIn(amount);
    return true;
}

void MachineAccounts::takeOutCredits()
{
    recordPayout(m_machine.takeOut());
}

qint64 MachineAccounts::collectWin()
{
    const qint64 won = m_machine.collectWin();
    if (won > 0)
        m_meters().addToCreditsWon(won);
    return won;
}

void MachineAccounts::recordStake(qint32 stake)
{
    if (m_machine.isCredits())
        m_meters().addToCreditsPlayed(stake);
}

void MachineAccounts::recordPayout(const MachineState::Payout &payout)
{
    // Returning here also avoids fetching the meters, which may load them, when nothing moved.
    if (payout.out == 0 && payout.won == 0)
        return;
    CreditMeters &meters = m_meters();
    meters.addToCreditsOut(payout.out);
    meters.addToCreditsWon(payout.won);
}
