// SPDX-License-Identifier: MIT
#include "rules/reels.h"

Reels::Reels(RandomSource &random, SoundRequest *sound, const qint16 &rowOrderMode)
    : m_random(random)
    , m_sound(sound)
    , m_rowOrderMode(rowOrderMode)
{
}

Reel &Reels::operator()(int k)
{
    Q_ASSERT(k >= 1 && k <= Count);
    if (!m_reels[k])
        m_reels[k] = std::make_unique<Reel>(m_random, m_sound, m_rowOrderMode);
    return *m_reels[k];
}

const Reel &Reels::operator()(int k) const
{
    return const_cast<Reels &>(*this)(k);
}
