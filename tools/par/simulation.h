// SPDX-License-Identifier: MIT
// The Monte-Carlo check: games played through the real main window, headless, on a stepped
// counter, and their measured return set beside the exact one.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace Par {

struct Sheet;

struct SimulationSettings
{
    qint64 games = 0;
    int lines = 10;   // 1, 3, 5, 7 or 10
    int bet = 1;      // credits per line: 1, 2, 5, 10 or 20
    quint64 seed = 0; // of the game's generator
};

struct SimulationResult
{
    SimulationSettings settings;
    qint64 staked = 0; // credits
    qint64 won = 0;    // credits
    qint64 hits = 0;   // games that won anything
    double seconds = 0;
    bool stoppedEarly = false; // settings.games then says how many were played

    double rtp() const { return staked > 0 ? double(won) / double(staked) : 0.0; }
    double hitFrequency() const { return settings.games > 0 ? double(hits) / double(settings.games) : 0.0; }
};

// Called after every game with the number played so far; false ends the run there.
using Progress = std::function<bool(qint64 played)>;

// Plays the games. Needs a QApplication, and XDG_CONFIG_HOME pointing at a throw-away folder
// before anything reads a setting: every game is counted in the stored games counter. On a
// failure returns nothing and says why in error.
std::optional<SimulationResult> simulate(const SimulationSettings &settings, const Progress &progress, QString *error);

// The measured figures beside the exact ones, with the 99.9 % bands for this many games.
struct SimulationCheck
{
    SimulationResult result;
    double exactRtp = 0;
    double exactHitFrequency = 0;
    double rtpLow = 0, rtpHigh = 0;
    double hitLow = 0, hitHigh = 0;

    bool rtpInside() const { return result.rtp() >= rtpLow && result.rtp() <= rtpHigh; }
    bool hitInside() const { return result.hitFrequency() >= hitLow && result.hitFrequency() <= hitHigh; }
};

SimulationCheck check(const SimulationResult &result, const Sheet &sheet);

} // namespace Par
