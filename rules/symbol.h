// SPDX-License-Identifier: MIT
// The seven symbols on the reels; the three bars come first.
#pragma once

#include <QtGlobal>

namespace Symbol {
inline constexpr int SingleBar = 0;
inline constexpr int DoubleBar = 1;
inline constexpr int TripleBar = 2;
inline constexpr int Bell = 3;
inline constexpr int Cherries = 4;
inline constexpr int Plum = 5;
inline constexpr int Orange = 6;
inline constexpr int Count = 7;
constexpr bool isBar(int s)
{
    return s >= SingleBar && s <= TripleBar;
}
} // namespace Symbol
