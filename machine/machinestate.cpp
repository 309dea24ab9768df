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
    if (m_f.gambling)
        return Phase::DoubleUp;
    if (m_f.cycle == Phase::Idle && m_f.countUpRemaining > 0)
        return Phase::CountUp;
    return m_f.cycle;
}

void MachineState::release()
{
    if (m_held > 0 && --m_held == 0)
        announce();
}

void MachineState::putBack(const Figures &figures)
{
    m_f = figures;
    if (m_held > 0)
        --m_held;
}

void MachineState::announce()
{
    if (m_held > 0)
        return;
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
    return m_f.cycle == Phase::Starting || (m_f.cycle == Phase::Idle && m_f.countUpRemaining == 0 && !m_f.gambling);
}

bool MachineState::setGameType(int type, Payout *payout)
{
    if (!canSwitchGameType())
        return false;
    const Payout out = takeOut();
    if (payout)
        *payout = out;
    m_f.lastStake = 0;
    m_f.uncollectedWin = 0;
    m_f.balance = 0;
    m_f.played = 0;
    m_f.returned = 0;
    m_f.percent = 0;
    withdrawDoubleUp();
    m_f.values.gameType = type == GameRules::GameTypePercent ? GameRules::GameTypePercent : GameRules::GameTypeCredits;
    announce();
    return true;
}

void MachineState::restoreCredits(qint64 balance, qint64 uncollectedWin)
{
    if (!isCredits())
        return;
    m_f.balance = std::clamp(balance, BalanceBottom, BalanceTop);
    m_f.uncollectedWin = std::max<qint64>(0, uncollectedWin);
    announce();
}

void MachineState::restoreOffer(qint32 stake)
{
    m_f.doubleUpStake = stake;
    m_f.doubleUpOffered = stake > 0;
    m_f.winShown = true;
    announce();
}

void MachineState::restoreLastStake(qint32 stake)
{
    m_f.lastStake = std::max(0, stake);
    announce();
}

bool MachineState::addCredits(qint64 amount)
{
    const qint64 balance = m_f.balance + amount;
    // Credits the balance could not hold are not taken in at all, so the meter never records
    // credits that are not there.
    if (!isCredits() || balance > BalanceTop || balance < BalanceBottom)
        return false;
    m_f.balance = balance;
    announce();
    return true;
}

MachineState::Payout MachineState::takeOut()
{
    if (!isCredits())
        return {};
    const Payout out {m_f.balance + m_f.uncollectedWin, m_f.uncollectedWin};
    m_f.balance = 0;
    m_f.uncollectedWin = 0;
    withdrawOfferShown();
    announce();
    return out;
}

qint64 MachineState::collectWin()
{
    if (!isCredits())
        return 0;
    // The balance is a 32-bit figure: what would carry it past the top stays uncollected, to
    // be collected once stakes have made room or paid by the take-out.
    const qint64 moved = std::min(m_f.uncollectedWin, std::max<qint64>(0, BalanceTop - m_f.balance));
    if (moved <= 0)
        return 0;
    m_f.balance += moved;
    m_f.uncollectedWin -= moved;
    // The win is in the balance now; staking it in the double-up would pay it twice.
    withdrawOfferShown();
    announce();
    return moved;
}

void MachineState::setLines(int lines)
{
    m_f.values.linesPlayed = lines;
    announce();
}

void MachineState::setBet(int bet, bool chosen)
{
    m_f.values.betPerLine = bet;
    m_f.betChosen = chosen;
    announce();
}

void MachineState::setAutoPlay(bool on)
{
    m_f.autoPlayOn = on;
    announce();
}

void MachineState::setPhase(Phase phase)
{
    if (phase == Phase::CountUp || phase == Phase::DoubleUp)
        return;
    m_f.cycle = phase;
    announce();
}

void MachineState::startGame(qint32 stake)
{
    withdrawDoubleUp();
    m_f.cycle = Phase::Spinning;
    m_f.winShown = false;
    m_f.lastStake = stake;
    if (isCredits())
        m_f.balance -= stake;
    else
        m_f.played += stake;
    m_f.countUpRemaining = 0;
    updatePercent();
    announce();
}

void MachineState::resumeGame(qint32 stake)
{
    withdrawDoubleUp();
    m_f.cycle = Phase::Spinning;
    m_f.winShown = false;
    m_f.lastStake = stake;
    announce();
}

void MachineState::reelsStopped(qint32 win)
{
    m_f.doubleUpStake = win;
    m_f.cycle = Phase::EndPause;
    announce();
}

void MachineState::endGame(qint32 win)
{
    if (win > 0) {
        startCountUp(win);
        // A part held back at the balance's top is kept: the new win joins it.
        m_f.uncollectedWin = isCredits() ? m_f.uncollectedWin + win : win;
        m_f.winShown = true;
    }
    m_f.doubleUpOffered = m_f.doubleUpStake > 0;
    m_f.cycle = Phase::Idle;
    announce();
}

void MachineState::startCountUp(qint32 credits)
{
    // A count-up still running is replaced: what it had not added yet is dropped.
    m_f.countUpRemaining = credits;
    m_f.countUpStep = std::max(1, CaptionNumber::toInt32(credits / 10.0));
    announce();
}

bool MachineState::countUpTick()
{
    if (m_f.countUpRemaining > 0) {
        m_f.countUpStep = std::min(m_f.countUpStep, m_f.countUpRemaining);
        m_f.returned += m_f.countUpStep;
        m_f.countUpRemaining -= m_f.countUpStep;
    }
    if (m_f.countUpRemaining == 0)
        updatePercent();
    announce();
    return m_f.countUpRemaining > 0;
}

void MachineState::updatePercent()
{
    // With nothing played the quotient has no value; the percent stays as it was. A return
    // of 0 is a figure like any other: a win gambled away leaves 0 %, not the last percent.
    if (isCredits() || m_f.played == 0)
        return;
    m_f.percent = double(m_f.returned) / double(m_f.played) * 100.0;
}

qint32 MachineState::beginDoubleUp()
{
    const qint32 stake = m_f.doubleUpStake;
    // The win no longer counts as returned: what its count-up has added comes off, and the
    // rest is never added. The double-up's amount is counted up in its place when it ends.
    // A win offered again after a restart was never counted up in this run: nothing of it is
    // taken off, and the return never reads below nothing.
    m_f.returned = std::max<qint64>(0, m_f.returned - (stake - std::min(m_f.countUpRemaining, stake)));
    m_f.countUpRemaining = 0;
    if (isCredits())
        m_f.uncollectedWin -= stake;
    m_f.gambleStake = stake;
    m_f.amountInGamble = stake;
    m_f.gambleGuesses = 0;
    m_f.gambling = true;
    withdrawDoubleUp();
    announce();
    return stake;
}

void MachineState::endDoubleUp(qint32 amount)
{
    m_f.gambling = false;
    m_f.gambleStake = 0;
    m_f.amountInGamble = 0;
    m_f.gambleGuesses = 0;
    startCountUp(amount);
    // In the Percent type the shown win stays the game's own; nothing there is money.
    if (isCredits())
        m_f.uncollectedWin += amount;
    announce();
}

void MachineState::gambleGuessed(qint32 amountAfter)
{
    if (!m_f.gambling)
        return;
    m_f.amountInGamble = amountAfter;
    ++m_f.gambleGuesses;
    announce();
}

void MachineState::withdrawDoubleUp()
{
    m_f.doubleUpOffered = false;
    m_f.doubleUpStake = 0;
}

void MachineState::withdrawOfferShown()
{
    // In the pause after a game nothing is on offer yet: the stake is that game's own win,
    // which the player does not hold, and the game offers it when the pause ends.
    if (m_f.doubleUpOffered)
        withdrawDoubleUp();
}
