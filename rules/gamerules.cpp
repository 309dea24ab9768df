// SPDX-License-Identifier: MIT
#include "rules/gamerules.h"

namespace GameRules {

// Two bounds-checked table lookups that answer 0 for arguments out of range; row 0 and column 0
// are padding, so the 1-based arguments index directly.
qint16 mapRow(qint16 row, qint16 mode)
{
    static constexpr qint16 table[7][4] = {
        {0, 0, 0, 0},
        {0, 1, 2, 3},
        {0, 2, 1, 3},
        {0, 2, 3, 1},
        {0, 1, 3, 2},
        {0, 3, 2, 1},
        {0, 3, 1, 2},
    };
    if (row < 1 || row > 3 || mode < 1 || mode > 6)
        return 0;
    // Mode 3 with row 1 gives 2.
    return table[mode][row];
}

qint16 markerIndex(qint16 line)
{
    static constexpr qint16 table[11] = {0, 4, 2, 18, 6, 10, 12, 8, 14, 16, 20};
    if (line < 1 || line > 10)
        return 0;
    return table[line];
}

} // namespace GameRules
