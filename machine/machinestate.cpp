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
    if (m_gambling)
        return Phase::DoubleUp;
    if (m_cycle == Phase::Idle && m_countUpRemaining > 0)
        return Phase::CountUp;
    return m_cycle;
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
    return m_cycle == Phase::Starting || (m_cycle == Phase::Idle && m_countUpRemaining == 0 && !m_gambling);
}

bool MachineState::setGameType(int type, Payout *payout)
{
    if (!canSwitchGameType())
        return false;
    const Payout out = takeOut();
    if (payout)
        *payout = out;
    m_lastStake = 0;
    m_uncollectedWin = 0;
    m_balance = 0;
    m_played = 0;
    m_returned = 0;
    m_percent = 0;
    withdrawDoubleUp();
    m_values.gameType = type == GameRules::GameTypePercent ? GameRules::GameTypePercent : GameRules::GameTypeCredits;
    announce();
    return true;
}

void MachineState::restoreCredits(qint64 balance, qint64 uncollectedWin)
{
    if (!isCredits())
        return;
    m_balance = std::clamp(balance, BalanceBottom, BalanceTop);
    m_uncollectedWin = std::max<qint64>(0, uncollectedWin);
    announce();
}

void MachineState::restoreOffer(qint32 stake)
{
    m_doubleUpStake = stake;
    m_doubleUpOffered = stake > 0;
    m_winShown = true;
    announce();
}

void MachineState::restoreLastStake(qint32 stake)
{
    m_lastStake = std::max(0, stake);
    announce();
}

bool MachineState::addCredits(qint64 amount)
{
    const qint64 balance = m_balance + amount;
    // Credits the balance could not hold are not taken in at all, so the meter never records
    // credits that are not there.
    if (!isCredits() || balance > BalanceTop || balance < BalanceBottom)
        return false;
    m_balance = balance;
    announce();
    return true;
}

MachineState::Payout MachineState::takeOut()
{
    if (!isCredits())
        return {};
    const Payout out {m_balance + m_uncollectedWin, m_uncollectedWin};
    m_balance = 0;
    m_uncollectedWin = 0;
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
    const qint64 moved = std::min(m_uncollectedWin, std::max<qint64>(0, BalanceTop - m_balance));
    if (moved <= 0)
        return 0;
    m_balance += moved;
    m_uncollectedWin -= moved;
    // The win is in the balance now; staking it in the double-up would pay it twice.
    withdrawOfferShown();
    announce();
    return moved;
}

void MachineState::setLines(int lines)
{
    m_values.linesPlayed = lines;
    announce();
}

void MachineState::setBet(int bet, bool chosen)
{
    m_values.betPerLine = bet;
    m_betChosen = chosen;
    announce();
}

void MachineState::setAutoPlay(bool on)
{
    m_autoPlayOn = on;
    announce();
}

void MachineState::setPhase(Phase phase)
{
    if (phase == Phase::CountUp || phase == Phase::DoubleUp)
        return;
    m_cycle = phase;
    announce();
}

void MachineState::startGame(qint32 stake)
{
    withdrawDoubleUp();
    m_cycle = Phase::Spinning;
    m_winShown = false;
    m_lastStake = stake;
    if (isCredits())
        m_balance -= stake;
    else
        m_played += stake;
    m_countUpRemaining = 0;
    updatePercent();
    announce();
}

void MachineState::resumeGame(qint32 stake)
{
    withdrawDoubleUp();
    m_cycle = Phase::Spinning;
    m_winShown = false;
    m_lastStake = stake;
    announce();
}

void MachineState::reelsStopped(qint32 win)
{
    m_doubleUpStake = win;
    m_cycle = Phase::EndPause;
    announce();
}

void MachineState::endGame(qint32 win)
{
    if (win > 0) {
        startCountUp(win);
        // A part held back at the balance's top is kept: the new win joins it.
        m_uncollectedWin = isCredits() ? m_uncollectedWin + win : win;
        m_winShown = true;
    }
    m_doubleUpOffered = m_doubleUpStake > 0;
    m_cycle = Phase::Idle;
    announce();
}

void MachineState::startCountUp(qint32 credits)
{
    // A count-up still running is replaced: what it had not added yet is dropped.
    m_countUpRemaining = credits;
    m_countUpStep = std::max(1, CaptionNumber::toInt32(credits / 10.0));
    announce();
}

bool MachineState::countUpTick()
{
    if (m_countUpRemaining > 0) {
        m_countUpStep = std::min(m_countUpStep, m_countUpRemaining);
        m_returned += m_countUpStep;
        m_countUpRemaining -= m_countUpStep;
    }
    if (m_countUpRemaining == 0)
        updatePercent();
    announce();
    return m_countUpRemaining > 0;
}

void MachineState::updatePercent()
{
    // With nothing played the quotient has no value; the percent stays as it was. A return
    // of 0 is a figure like any other: a win gambled away leaves 0 %, not the last percent.
    if (isCredits() || m_played == 0)
        return;
    m_percent = double(m_returned) / double(m_played) * 100.0;
}

qint32 MachineState::beginDoubleUp()
{
    const qint32 stake = m_doubleUpStake;
    // The win no longer counts as returned: what its count-up has added comes off, and the
    // rest is never added. The double-up's amount is counted up in its place when it ends.
    m_returned -= stake - std::min(m_countUpRemaining, stake);
    m_countUpRemaining = 0;
    if (isCredits())
        m_uncollectedWin -= stake;
    m_gambleStake = stake;
    m_amountInGamble = stake;
    m_gambleGuesses = 0;
    m_gambling = true;
    withdrawDoubleUp();
    announce();
    return stake;
}

void MachineState::endDoubleUp(qint32 amount)
{
    m_gambling = false;
    m_gambleStake = 0;
    m_amountInGamble = 0;
    m_gambleGuesses = 0;
    startCountUp(amount);
    // In the Percent type the shown win stays the game's own; nothing there is money.
    if (isCredits())
        m_uncollectedWin += amount;
    announce();
}

void MachineState::gambleGuessed(qint32 amountAfter)
{
    if (!m_gambling)
        return;
    m_amountInGamble = amountAfter;
    ++m_gambleGuesses;
    announce();
}

void MachineState::withdrawDoubleUp()
{
    m_doubleUpOffered = false;
    m_doubleUpStake = 0;
}

void MachineState::withdrawOfferShown()
{
    // In the pause after a game nothing is on offer yet: the stake is that game's own win,
    // which the player does not hold, and the game offers it when the pause ends.
    if (m_doubleUpOffered)
        withdrawDoubleUp();
}
