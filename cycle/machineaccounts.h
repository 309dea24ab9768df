// SPDX-License-Identifier: MIT
// The machine's money and the stored meters together: every credit that enters or leaves the
// player's hands is recorded as it moves.
#pragma once

#include "accounting/playermenuhost.h"
#include "cycle/machinestate.h"

#include <functional>

class CreditMeters;

class MachineAccounts final : public PlayerMenuHost
{
public:
    // The meters are fetched through `meters` only when something is recorded, so they can be
    // loaded on first use.
    MachineAccounts(MachineState &machine, std::function<CreditMeters &()> meters);

    qint16 gameType() const override { return m_machine.gameType(); }
    bool switchGameType(qint16 type) override;
    bool addCredits(qint64 amount) override;
    qint64 creditsHeld() const override { return m_machine.balance() + m_machine.uncollectedWin(); }
    void takeOutCredits() override;

    // The uncollected win joins the balance (Credits type only); returns the credits moved.
    qint64 collectWin();
    // A Credits game's stake is played.
    void recordStake(qint32 stake);

private:
    void recordPayout(const MachineState::Payout &payout);

    MachineState &m_machine;
    std::function<CreditMeters &()> m_meters;
};
