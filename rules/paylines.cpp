// SPDX-License-Identifier: MIT
#include "rules/paylines.h"

namespace PayLines {

namespace {
constexpr std::array<int, 3> Gold = {0, 1, 2};
constexpr std::array<int, 3> Silver = {4, 3, 2};
} // namespace

const std::array<PayLine, 10> &all()
{
    // Each marker stands where its line enters the reels: diagonals at the top and bottom.
    // The gold half's strokes end at x 357 and the silver half's start at 369, so strokes of
    // the two halves never touch. The silver rows are listed outer reel first, so the
    // diagonals read in the mirror order of their gold twins.
    static const std::array<PayLine, 10> lines = {{
        {1, Gold, {1, 1, 1}, 3, QPoint(0, 278), QLineF(55, 191, 357, 191), false},
        {2, Gold, {0, 0, 0}, 1, QPoint(0, 193), QLineF(55, 64, 357, 64), false},
        {3, Gold, {2, 2, 2}, 17, QPoint(0, 364), QLineF(55, 320, 357, 320), false},
        {4, Gold, {0, 1, 2}, 5, QPoint(0, 108), QLineF(70, 78, 353, 305), false},
        {5, Gold, {2, 1, 0}, 9, QPoint(0, 449), QLineF(70, 305, 353, 78), false},
        {6, Silver, {1, 1, 1}, 11, QPoint(765, 278), QLineF(369, 191, 660, 191), false},
        {7, Silver, {0, 0, 0}, 7, QPoint(765, 193), QLineF(369, 64, 660, 64), false},
        {8, Silver, {2, 2, 2}, 13, QPoint(765, 364), QLineF(369, 320, 660, 320), true},
        {9, Silver, {2, 1, 0}, 15, QPoint(765, 449), QLineF(375, 78, 648, 305), false},
        {10, Silver, {0, 1, 2}, 19, QPoint(765, 108), QLineF(375, 305, 648, 78), false},
    }};
    return lines;
}

const PayLine &line(int number)
{
    static const PayLine none;
    if (number < 1 || number > 10)
        return none;
    return all()[std::size_t(number - 1)];
}

} // namespace PayLines
