// SPDX-License-Identifier: MIT
// The five reels of the machine, reel 1 leftmost; each is made the first time it is touched.
#pragma once

#include "rules/reel.h"

#include <array>
#include <memory>

class Reels
{
public:
    static constexpr int Count = 5;

    Reels(RandomSource &random, SoundRequest *sound);

    // Reel k, 1..5.
    Reel &operator()(int k);
    const Reel &operator()(int k) const;

private:
    RandomSource &m_random;
    SoundRequest *m_sound;
    mutable std::array<std::unique_ptr<Reel>, Count> m_reels;
};
