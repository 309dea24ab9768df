// SPDX-License-Identifier: MIT
// The exact figures of the line game for each choice of lines, summed over all 20^5 rest
// positions at one credit per line. The pay-sheet tool works them out from the reels; a test
// holds this table to it, so the running game needs no half-second enumeration.
#pragma once

#include <QtGlobal>

#include <array>
#include <cmath>

namespace PayFigures {

inline constexpr qint64 Outcomes = qint64(20) * 20 * 20 * 20 * 20;

struct Choice
{
    int lines = 0;
    qint64 won = 0;        // credits over all outcomes
    qint64 hits = 0;       // outcomes where any played line pays
    qint64 wonSquares = 0; // the sum of each outcome's win squared

    // Return per credit staked.
    double rtp() const { return double(won) / double(Outcomes) / lines; }
    double hitFrequency() const { return double(hits) / double(Outcomes); }
    // Variance of one game's win at one credit per line, in credits squared.
    double winVariance() const
    {
        const double mean = double(won) / double(Outcomes);
        return double(wonSquares) / double(Outcomes) - mean * mean;
    }
    // Standard deviation of one game's win per credit staked.
    double sd() const { return std::sqrt(winVariance()) / lines; }
};

inline constexpr std::array<Choice, 5> Choices = {{
    {1, 2'763'200, 412'800, 65'100'800},
    {3, 8'289'600, 1'165'600, 215'404'800},
    {5, 13'816'000, 1'300'400, 376'249'600},
    {7, 19'342'400, 1'772'305, 568'191'576},
    {10, 29'032'000, 2'061'707, 2'749'632'912},
}};

// The figures of a choice of lines; nullptr for a number of lines the game does not offer.
inline const Choice *choice(int lines)
{
    for (const Choice &c : Choices) {
        if (c.lines == lines)
            return &c;
    }
    return nullptr;
}

} // namespace PayFigures
