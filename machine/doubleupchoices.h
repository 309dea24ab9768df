// SPDX-License-Identifier: MIT
// The player's choices in a double-up, each saying whether it was taken: the session offers
// them, and the gamble itself, for a screen tested without a session.
#pragma once

class DoubleUpChoices
{
public:
    virtual ~DoubleUpChoices() = default;

    // A guess on the next card's colour (CardGamble::Red or Black) or suit (a suit code).
    virtual bool guessColour(int colour) = 0;
    virtual bool guessSuit(int suit) = 0;
    // The amount at stake is taken and the double-up ends.
    virtual bool takeWin() = 0;
};
