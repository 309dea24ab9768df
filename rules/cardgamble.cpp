// SPDX-License-Identifier: MIT
#include "rules/cardgamble.h"

#include "rules/randomsource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CardGamble {

int drawCard(RandomSource &random)
{
    // The clamp only guards against a source that breaks its promise of [0, 1).
    const double r = random.next();
    // Negated so that NaN is caught here too; converting NaN to int would be undefined.
    if (!(r >= 0.0))
        return Spades;
    return int(std::min(std::floor(r * 4.0), 3.0));
}

int colourOf(int card)
{
    return card == Hearts || card == Diamonds ? Red : Black;
}

qint32 times(qint64 amount, int factor)
{
    constexpr qint64 lo = std::numeric_limits<qint32>::min();
    constexpr qint64 hi = std::numeric_limits<qint32>::max();
    // Held before multiplying: two 32-bit factors give at most 2^62 in magnitude, so the 64-bit
    // product cannot overflow.
    const qint64 a = std::clamp(amount, lo, hi);
    return qint32(std::clamp(a * factor, lo, hi));
}

qint32 settle(qint64 amount, int guess, bool onSuit, int card)
{
    // onSuit decides what guess means: on card 2 (Hearts), guess 1 loses as a suit (Clubs) but
    // wins as a colour (Red).
    const bool right = onSuit ? guess == card : guess == colourOf(card);
    return right ? times(amount, onSuit ? 4 : 2) : 0;
}

QString suitName(int card)
{
    switch (card) {
    case Spades: return QStringLiteral("spades");
    case Clubs: return QStringLiteral("clubs");
    case Hearts: return QStringLiteral("hearts");
    case Diamonds: return QStringLiteral("diamonds");
    }
    return {};
}

int suitOf(QStringView name)
{
    // Searching through suitName keeps both directions in step, provided the suit codes stay
    // consecutive.
    for (int suit = Spades; suit <= Diamonds; ++suit) {
        if (name == suitName(suit))
            return suit;
    }
    return -1;
}

} // namespace CardGamble
