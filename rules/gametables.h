// SPDX-License-Identifier: MIT
// The game's fixed choices, each in one table counted from 0.
#pragma once

#include <QtGlobal>

#include <array>

namespace GameTables {

inline constexpr int ReelCount = 5;
inline constexpr int StopsPerReel = 20;
inline constexpr int RowCount = 3;
inline constexpr int LineCount = 10;

// What the five bet buttons and the five lines buttons choose, left to right.
inline constexpr std::array<int, 5> BetChoices = {1, 2, 5, 10, 20};
inline constexpr std::array<int, 5> LineChoices = {1, 3, 5, 7, 10};

// Symbols each reel turns past in a game, reel 1 first: the reels stop from left to right.
inline constexpr std::array<int, ReelCount> SpinLengths = {18, 26, 34, 42, 50};

// The button (0..4) that chooses a value, or -1 when no button does.
template<std::size_t N> constexpr int choiceIndex(const std::array<int, N> &choices, int value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (choices[i] == value)
            return int(i);
    return -1;
}

} // namespace GameTables
