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
    if (!m_host.gambling() || m_step != Step::Ended)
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
    const qint32 before = amount();
    const qint32 after = CardGamble::settle(before, value, onSuit, card);
    const QString guessName = onSuit ? CardGamble::suitName(value)
                                     : (value == CardGamble::Red ? QStringLiteral("red") : QStringLiteral("black"));
    // Stored before anyone is told: a run cut off from here on keeps this outcome. A card
    // whose outcome could not be stored is never shown, and the guess is refused.
    if (!m_host.guessSettled(guessName, CardGamble::suitName(card), after))
        return false;
    m_amountBefore = before;
    m_lost = after == 0;
    m_lastCard = card;
    m_lastGuess = value;
    m_lastGuessOnSuit = onSuit;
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
        // A loss or the fifth guess ends the double-up by itself; while that cannot be stored
        // the outcome stays up and the end is tried again.
        if (!isFinished()) {
            emit readyForChoice();
        } else if (!takeWin()) {
            m_step = Step::Result;
            m_wake.wakeAfterMs(ResultMs);
        }
        return;
    case Step::Ended:
    case Step::Choosing: return;
    }
}

bool DoubleUpGamble::takeWin()
{
    if (m_step != Step::Choosing)
        return false;
    const qint32 handedBack = amount();
    if (!m_host.doubleUpEnded(handedBack))
        return false;
    m_step = Step::Ended;
    m_wake.cancel();
    m_amountBefore = handedBack;
    emit ended(handedBack);
    return true;
}
