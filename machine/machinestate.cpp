// SPDX-License-Identifier: MIT
#include "machine/machinestate.h"

#include "rules/captionnumber.h"

#include <algorithm>

MachineState::MachineState(QObject *parent)
    : QObject(parent)
{
}

MachineState::Phase MachineState::phase() const
{
    const Figures &f = m_s.machine;
    if (f.gambling)
        return Phase::DoubleUp;
    if (f.cycle == Phase::Idle && f.countUpRemaining > 0)
        return Phase::CountUp;
    return f.cycle;
}

void MachineState::adopt(const State &next)
{
    m_s = next;
    announce();
}

void MachineState::announce()
{
    const Phase now = phase();
    if (now != m_announced) {
        m_announced = now;
        emit phaseChanged(now);
    }
    emit changed();
}

bool MachineState::canSwitchGameType() const
{
    // A game, its pause or a count-up that spans the switch would settle its win in the other
    // type: a free Percent game could pay credits.
    const Figures &f = m_s.machine;
    return f.cycle == Phase::Starting || (f.cycle == Phase::Idle && f.countUpRemaining == 0 && !f.gambling);
}

void MachineState::setLines(int lines)
{
    m_s.machine.values.linesPlayed = lines;
    announce();
}

void MachineState::setBet(int bet, bool chosen)
{
    m_s.machine.values.betPerLine = bet;
    m_s.machine.betChosen = chosen;
    announce();
}

void MachineState::setAutoPlay(bool on)
{
    // Stopping what is not running changes nothing: a store that fails tells of no change.
    if (m_s.machine.autoPlayOn == on)
        return;
    m_s.machine.autoPlayOn = on;
    announce();
}

void MachineState::setPhase(Phase phase)
{
    if (phase == Phase::CountUp || phase == Phase::DoubleUp)
        return;
    m_s.machine.cycle = phase;
    announce();
}

void MachineState::reelsStopped(qint32 win)
{
    m_s.machine.doubleUpStake = win;
    m_s.machine.cycle = Phase::EndPause;
    announce();
}

void MachineState::restoreLastStake(qint32 stake)
{
    m_s.machine.lastStake = std::max(0, stake);
    announce();
}

void MachineState::startCountUp(qint32 credits)
{
    m_s.machine.startCountUp(credits);
    announce();
}

bool MachineState::countUpTick()
{
    Figures &f = m_s.machine;
    if (f.countUpRemaining > 0) {
        f.countUpStep = std::min(f.countUpStep, f.countUpRemaining);
        f.returned += f.countUpStep;
        f.countUpRemaining -= f.countUpStep;
    }
    if (f.countUpRemaining == 0)
        f.updatePercent();
    announce();
    return f.countUpRemaining > 0;
}

void MachineState::Figures::startCountUp(qint32 credits)
{
    countUpRemaining = credits;
    countUpStep = std::max(1, CaptionNumber::toInt32(credits / 10.0));
}

void MachineState::Figures::updatePercent()
{
    // With nothing played the quotient has no value; the percent stays as it was. A return
    // of 0 is a figure like any other: a win gambled away leaves 0 %, not the last percent.
    if (isCredits() || played == 0)
        return;
    percent = double(returned) / double(played) * 100.0;
}

void MachineState::Figures::withdrawDoubleUp()
{
    doubleUpOffered = false;
    doubleUpStake = 0;
}

void MachineState::Figures::withdrawOfferShown()
{
    // In the pause after a game nothing is on offer yet: the stake is that game's own win,
    // which the player does not hold, and the game offers it when the pause ends.
    if (doubleUpOffered)
        withdrawDoubleUp();
}
