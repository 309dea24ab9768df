// SPDX-License-Identifier: MIT
#include "rules/reelset.h"

// Row order mode is held by reference, so the caller's variable must outlive the set. Reel k sits
// in slot k, which leaves slot 0 spare.
ReelSet::ReelSet(RandomSource &random, SoundRequest *sound, const qint16 &rowOrderMode)
    : m_random(random)
    , m_sound(sound)
    , m_rowOrderMode(rowOrderMode)
{
}

RollClass &ReelSet::operator()(int k)
{
    Q_ASSERT(k >= 1 && k <= Count);
    if (!m_reels[k])
        m_reels[k] = std::make_unique<RollClass>(m_random, m_sound, m_rowOrderMode);
    return *m_reels[k];
}

const RollClass &ReelSet::operator()(int k) const
{
    return const_cast<ReelSet &>(*this)(k);
}
