// SPDX-License-Identifier: MIT
#include "machine/doubleupgamble.h"

#include "machine/doubleuphost.h"
#include "rules/cardgamble.h"

DoubleUpGamble::DoubleUpGamble(DoubleUpHost &host, RandomSource &random, GameClock &clock, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_random(random)
    , m_wake(clock)
{
    setObjectName(QStringLiteral("DoubleUpGamble"));
    connect(&m_wake, &ClockWake::woke, this, &DoubleUpGamble::stepDue);
}

bool DoubleUpGamble::begin()
{
    if (inProgress())
        return false;
    m_step = Step::Choosing;
    m_amountBefore = amount();
    m_lost = false;
    m_lastCard = -1;
    m_lastGuess = -1;
    m_lastGuessOnSuit = false;
    return true;
}

bool DoubleUpGamble::guessColour(int colour)
{
    if (colour != CardGamble::Black && colour != CardGamble::Red)
        return false;
    return guess(colour, false);
}

bool DoubleUpGamble::guessSuit(int suit)
{
    if (suit < CardGamble::Spades || suit > CardGamble::Diamonds)
        return false;
    return guess(suit, true);
}

bool DoubleUpGamble::guess(int value, bool onSuit)
{
    if (!canGuess() || !m_host.canSettle())
        return false;
    const int card = CardGamble::drawCard(m_random);
    m_amountBefore = amount();
    const qint32 after = CardGamble::settle(m_amountBefore, value, onSuit, card);
    m_lost = after == 0;
    m_lastCard = card;
    m_lastGuess = value;
    m_lastGuessOnSuit = onSuit;

    const QString guessName = onSuit ? CardGamble::suitName(value)
                                     : (value == CardGamble::Red ? QStringLiteral("red") : QStringLiteral("black"));
    // Stored before anyone is told: a run cut off from here on keeps this outcome.
    m_host.guessSettled(guessName, CardGamble::suitName(card), after);
    m_step = Step::Revealing;
    m_wake.wakeAfterMs(RevealMs);
    emit guessed();
    return true;
}

void DoubleUpGamble::stepDue()
{
    switch (m_step) {
    case Step::Revealing:
        m_step = Step::Result;
        m_wake.wakeAfterMs(ResultMs);
        emit revealed();
        return;
    case Step::Result:
        m_step = Step::Choosing;
        // A loss or the fifth guess ends the double-up by itself.
        if (isFinished())
            takeWin();
        else
            emit readyForChoice();
        return;
    case Step::Ended:
    case Step::Choosing: return;
    }
}

bool DoubleUpGamble::takeWin()
{
    if (m_step != Step::Choosing)
        return false;
    m_step = Step::Ended;
    m_wake.cancel();
    const qint32 handedBack = amount();
    m_amountBefore = handedBack;
    m_host.doubleUpEnded(handedBack);
    emit ended(handedBack);
    return true;
}
