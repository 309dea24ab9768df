// SPDX-License-Identifier: MIT
// The one random source of the game: uniform values on [0, 1).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Uniform on [0, 1); never returns 1.
    virtual double next() = 0;
};

// The program's generator, seeded once at start-up.
class GameRandom final : public RandomSource
{
public:
    GameRandom(); // seeded from std::random_device mixed with the clock
    explicit GameRandom(std::uint64_t seed);

    double next() override;
    std::uint64_t raw() { return m_gen(); }

private:
    std::mt19937_64 m_gen;
};

// A fixed sequence of draws, for tests and tools that must know every outcome.
// Once the script runs out it keeps returning the fallback value.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(std::vector<double> draws = {}, double fallback = 0.0);

    double next() override;
    void push(double r) { m_draws.push_back(r); }
    void append(const std::vector<double> &draws);
    std::size_t consumed() const { return m_pos; }
    std::size_t remaining() const { return m_draws.size() - m_pos; }

private:
    std::vector<double> m_draws;
    std::size_t m_pos = 0;
    double m_fallback;
};
