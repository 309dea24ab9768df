// SPDX-License-Identifier: MIT
// The five reels of the machine, reel 1 leftmost; each is made the first time it is touched.
#pragma once

#include "rules/rollclass.h"

#include <array>
#include <memory>

class ReelSet
{
public:
    static constexpr int Count = 5;

    ReelSet(RandomSource &random, SoundRequest *sound, const qint16 &rowOrderMode);

    // Reel k, 1..5.
    RollClass &operator()(int k);
    const RollClass &operator()(int k) const;

private:
    RandomSource &m_random;
    SoundRequest *m_sound;
    const qint16 &m_rowOrderMode;
    mutable std::array<std::unique_ptr<RollClass>, Count + 1> m_reels;
};
