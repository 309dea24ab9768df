// SPDX-License-Identifier: MIT
// The game's exact figures: every rest position of the five reels, priced by the game's own
// reels and evaluation, summed up per pay line and per choice of lines.
#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

namespace Par {

inline constexpr int Stops = 20;
inline constexpr qint64 Outcomes = qint64(Stops) * Stops * Stops * Stops * Stops;
inline constexpr std::array<int, 5> LineChoices = {1, 3, 5, 7, 10};
// Numbers of games after which the report gives the band of the measured return.
inline constexpr std::array<qint64, 5> BandGames = {1'000, 10'000, 100'000, 1'000'000, 10'000'000};
// Two-sided normal quantiles: 90 % and 99.9 % of measured returns lie within z σ/√N.
inline constexpr double Z90 = 1.645;
inline constexpr double Z999 = 3.291;

struct WinCount
{
    qint32 win = 0;      // credits at one credit per line
    qint64 outcomes = 0; // rest positions that pay exactly this
};

struct LineFigures
{
    qint64 won = 0;  // credits over all outcomes, one credit on the line
    qint64 hits = 0; // outcomes where the line pays
    double rtp = 0;
    double hitFrequency = 0;
};

struct ChoiceFigures
{
    int lines = 0;
    qint64 won = 0;             // credits over all outcomes at one credit per line
    qint64 hits = 0;            // outcomes where any played line pays
    std::vector<WinCount> wins; // every amount that occurs, 0 included, ascending
    double rtp = 0;             // return per credit staked
    double hitFrequency = 0;
    double sd = 0;         // standard deviation of the win per credit staked, one game
    double volatility = 0; // Z90 × sd

    // Half the width of the band of the return measured over some games.
    double bandHalfWidth(qint64 games, double z) const;
    double probability(const WinCount &w) const { return double(w.outcomes) / double(Outcomes); }
};

// One guess of the double-up: the chance it wins and what it returns per credit gambled.
struct GuessFigures
{
    int factor = 0;
    double winProbability = 0;
    double rtp = 0;
};

struct DoubleUpFigures
{
    std::array<GuessFigures, 2> colour; // by colour code: black, red
    std::array<GuessFigures, 4> suit;   // by suit code: spades, clubs, hearts, diamonds
};

struct Sheet
{
    std::array<LineFigures, 11> lines; // 1..10
    std::array<ChoiceFigures, LineChoices.size()> choices;
    DoubleUpFigures DoubleUpScreen;
    double seconds = 0; // time the enumeration took

    // The figures of a choice of lines; nullptr for a number of lines the game does not offer.
    const ChoiceFigures *choice(int lines) const;
};

// Runs the whole enumeration; about half a second in a Release build.
Sheet compute();

// The double-up's figures alone, from its card draw.
DoubleUpFigures doubleUpFigures();

} // namespace Par
