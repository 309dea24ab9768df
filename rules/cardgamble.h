// SPDX-License-Identifier: MIT
// The arithmetic of the card gamble, apart from the screen that shows it.
#pragma once

#include <QString>
#include <QStringView>

class RandomSource;

namespace CardGamble {

// Suit codes, also the order of the suit pictures.
enum Suit { Spades = 0, Clubs = 1, Hearts = 2, Diamonds = 3 };

// Colour codes as the guess buttons give them.
enum Colour { Black = 0, Red = 1 };

// One card from the game's generator: floor(r * 4), so every suit has probability 1/4.
int drawCard(RandomSource &random);

// Black for spades and clubs, red for hearts and diamonds.
int colourOf(int card);

// The amount times factor. The product is taken in 64 bits and held within 32 bits, so no
// amount, however large, can wrap it.
qint32 times(qint64 amount, int factor);

// The most guesses one double-up takes.
inline constexpr int MaxGuesses = 5;

// What a guess on this card leaves at stake: the right colour doubles the amount, the right
// suit makes it four times, a wrong guess leaves nothing.
qint32 settle(qint64 amount, int guess, bool onSuit, int card);

// The suffix of the picture ids of a suit ("spades", "clubs", "hearts", "diamonds").
QString suitName(int card);
// The suit of such a name, as the history stores the cards drawn; -1 for none.
int suitOf(QStringView name);

} // namespace CardGamble
