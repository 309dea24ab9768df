// SPDX-License-Identifier: MIT
// The seven symbols on the reels; the three bars come first.
#pragma once

#include <QtGlobal>

namespace Symbol {
inline constexpr qint16 SingleBar = 0;
inline constexpr qint16 DoubleBar = 1;
inline constexpr qint16 TripleBar = 2;
inline constexpr qint16 Bell = 3;
inline constexpr qint16 Cherries = 4;
inline constexpr qint16 Plum = 5;
inline constexpr qint16 Orange = 6;
inline constexpr int Count = 7;
constexpr bool isBar(qint16 s)
{
    return s >= SingleBar && s <= TripleBar;
}
} // namespace Symbol
