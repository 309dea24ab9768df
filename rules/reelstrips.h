// SPDX-License-Identifier: MIT
// The reel strips: the symbol at every stop of every reel.
#pragma once

#include "rules/gametables.h"

#include <array>

namespace ReelStrips {

using Strip = std::array<int, GameTables::StopsPerReel>;

// Reel 0..4's strip, stop 1 first.
extern const std::array<Strip, GameTables::ReelCount> strips;

// The symbol at stop 1..20 (wrapping) of reel 0..4.
int symbolAt(int reel, int stop);

} // namespace ReelStrips
