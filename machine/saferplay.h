// SPDX-License-Identifier: MIT
// The player's own tools against playing longer or for more than meant: limits that stop
// autoplay, a reality check at an interval of session time, the session line on the main
// screen, and quiet small returns. Chosen in the "Safer play" dialog and kept in the
// preferences; the session applies them.
#pragma once

#include <QtGlobal>

#include <array>

struct SaferPlaySettings
{
    // The choices the dialog offers; 0 is "Off" in each.
    static constexpr std::array<int, 5> GameLimits {0, 10, 25, 50, 100};
    static constexpr std::array<int, 7> LossLimits {0, 100, 250, 500, 1000, 2500, 5000};
    static constexpr std::array<int, 7> WinLimits {0, 50, 100, 250, 500, 1000, 2500};
    static constexpr std::array<int, 4> CheckIntervals {0, 15, 30, 60};
    static constexpr int DefaultCheckMinutes = 60;

    int gameLimit = 0; // autoplay stops after this many games
    int lossLimit = 0; // ... once the loss since it began reaches this many credits
    int winLimit = 0;  // ... after a game whose lines won at least this many credits
    int realityCheckMinutes = DefaultCheckMinutes;
    bool sessionLineShown = true;
    // A win of no more than the stake is shown but not celebrated: no win sound, no lines.
    bool quietSmallReturns = false;

    // The same choices with every value the dialog does not offer (a hand edit) put back to
    // its default: a limit to off, the interval to an hour.
    SaferPlaySettings normalised() const;

    bool operator==(const SaferPlaySettings &) const = default;
};

// Autoplay's games and net result since it was switched on, held against the limits.
class AutoPlayWatch
{
public:
    enum class Stop { None, Games, Loss, Win };

    void begin()
    {
        m_games = 0;
        m_net = 0;
    }
    // A game of autoplay ended: which limit, if any, it reached.
    Stop gameEnded(const SaferPlaySettings &limits, qint64 stake, qint64 win);
    // A double-up of autoplay ended with this change to its win: the loss limit it reached, if so.
    Stop doubleUpEnded(const SaferPlaySettings &limits, qint64 change);

    qint64 games() const { return m_games; }
    qint64 loss() const { return -m_net; }

private:
    bool lossReached(const SaferPlaySettings &limits) const
    {
        return limits.lossLimit > 0 && loss() >= limits.lossLimit;
    }

    qint64 m_games = 0;
    qint64 m_net = 0;
};
