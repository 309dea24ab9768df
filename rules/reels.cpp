// SPDX-License-Identifier: MIT
#include "rules/reels.h"

// Reels are numbered from 1 but stored from 0, so reel 5 sits in slot 4; the const lookup goes
// through the other one.
Reels::Reels(RandomSource &random, SoundRequest *sound)
    : m_random(random)
    , m_sound(sound)
{
}

Reel &Reels::operator()(int k)
{
    Q_ASSERT(k >= 1 && k <= Count);
    std::unique_ptr<Reel> &reel = m_reels[std::size_t(k - 1)];
    if (!reel)
        reel = std::make_unique<Reel>(m_random, m_sound);
    return *reel;
}

const Reel &Reels::operator()(int k) const
{
    return const_cast<Reels &>(*this)(k);
}
