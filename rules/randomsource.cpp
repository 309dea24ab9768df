// SPDX-License-Identifier: MIT
#include "rules/randomsource.h"

#include <chrono>

namespace {
std::uint64_t startSeed()
{
    std::random_device device;
    const std::uint64_t fromDevice = (std::uint64_t(device()) << 32) ^ device();
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count()
                       ^ std::chrono::system_clock::now().time_since_epoch().count();
    // splitmix-style mixing so that close clock values give unrelated seeds
    std::uint64_t z = fromDevice ^ std::uint64_t(ticks) ^ 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

GameRandom::GameRandom()
    : m_gen(startSeed())
{
}

GameRandom::GameRandom(std::uint64_t seed)
    : m_gen(seed)
{
}

double GameRandom::next()
{
    // The top 53 bits give every double on [0, 1) with spacing 2^-53, so 1 is never reached.
    return double(m_gen() >> 11) * 0x1.0p-53;
}

ScriptedRandom::ScriptedRandom(std::vector<double> draws, double fallback)
    : m_draws(std::move(draws))
    , m_fallback(fallback)
{
}

double ScriptedRandom::next()
{
    if (m_pos < m_draws.size())
        return m_draws[m_pos++];
    return m_fallback;
}

void ScriptedRandom::append(const std::vector<double> &draws)
{
    m_draws.insert(m_draws.end(), draws.begin(), draws.end());
}
