// SPDX-License-Identifier: MIT
#include "machine/doubleupgamble.h"

#include "machine/doubleuphost.h"
#include "rules/cardgamble.h"

DoubleUpGamble::DoubleUpGamble(DoubleUpHost &host, RandomSource &random, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_random(random)
{
    setObjectName(QStringLiteral("DoubleUpGamble"));
}

bool DoubleUpGamble::begin(qint32 amount)
{
    if (m_inProgress)
        return false;
    m_inProgress = true;
    m_amount = amount;
    m_guessesMade = 0;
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
    const bool won = onSuit ? value == card : value == CardGamble::colourOf(card);
    m_amount = won ? CardGamble::times(m_amount, onSuit ? 4 : 2) : 0;
    m_lost = !won;
    ++m_guessesMade;
    m_lastCard = card;
    m_lastGuess = value;
    m_lastGuessOnSuit = onSuit;

    const QString guessName = onSuit ? CardGamble::suitName(value)
                                     : (value == CardGamble::Red ? QStringLiteral("red") : QStringLiteral("black"));
    // Stored before anyone is told: a run cut off from here on keeps this outcome.
    m_host.guessSettled(guessName, CardGamble::suitName(card), m_amount);
    emit guessed();
    return true;
}

bool DoubleUpGamble::takeWin()
{
    if (!m_inProgress)
        return false;
    m_inProgress = false;
    m_host.doubleUpEnded(m_amount);
    emit ended(m_amount);
    return true;
}
