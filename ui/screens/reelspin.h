// SPDX-License-Identifier: MIT
// How the reels look while they spin and at rest, worked out from the game's start stops and
// the steps of its spin that have elapsed: each step scrolls a turning reel's window down one
// strip row and brings a new one in on top. Between two steps a reel stands a fraction of a
// row further on, the row to come showing above; in its last step a reel slows to rest. While a reel runs fast the rows that come in are
// blurred symbols from a generator of its own, never the game's random source, so the
// outcome and any past game are drawn without touching it; the strip's own symbols come in
// for its last three.
#pragma once

#include "rules/reeloutcome.h"

#include <QString>
#include <QtGlobal>

#include <array>

class SoundRequest;

// One strip row of a reel's window: the stop whose picture it comes from and which of that
// picture's four strip rows (1 top .. 4 bottom). Stop 0: nothing is shown there.
struct WindowStrip
{
    int position = 0;
    int strip = 0;
    friend bool operator==(const WindowStrip &, const WindowStrip &) = default;
};

class ReelSpin
{
public:
    static constexpr int ReelCount = GameTables::ReelCount;
    static constexpr int StripsPerSymbol = ReelOutcome::StepsPerSymbol;
    // A symbol is four strip rows tall and the window shows twelve.
    static constexpr int WindowStrips = 12;
    static inline const QString StopSound = QStringLiteral("FW-QuietClonk.wav");
    // Symbols still to come for which a reel runs fast and shows blurred symbols.
    static constexpr int SharpSymbols = 3;

    // Before any game each reel rests at a stop its generator chose from the seed. Each reel
    // that comes to rest plays the stop sound (without a sound, none).
    explicit ReelSpin(quint64 seed, SoundRequest *sound = nullptr);

    // The reels rest as a spin from these start stops leaves them.
    void restAt(const StartStops &starts);
    // A spin from these start stops begins; none of its steps is shown yet. A spin not yet
    // shown to its end first comes to rest.
    void spinFrom(const StartStops &starts);
    // The spin shows its first `steps` steps (at most ReelOutcome::spinSteps()); a reel whose
    // last step is among those just shown plays the stop sound. Returns the reels (bit k-1
    // for reel k) whose window scrolled.
    unsigned showSteps(int steps);
    // The spin shown where it stands after `position` steps, a fraction of a step included:
    // the whole steps as showSteps() shows them, each turning reel a fraction of a row
    // further on. Returns the reels whose picture moved.
    unsigned showAt(double position);
    int stepsShown() const { return m_shown; }
    // The part of its next step reel 1..5 shows: how far, in strip rows from 0 to below 1, its
    // window has moved past windowStrips(), with enteringStrip() above them. 0 at rest.
    double rowOffset(int reel) const;
    const WindowStrip &enteringStrip(int reel) const;
    // How far a reel has come through its last step when the spin has come a fraction u
    // (0..1) of the way through it: eased, so that the reel reaches its stop row at the step's
    // moment at no speed, having entered the step at the speed of the steps before.
    static double lastStepEase(double u);
    bool resting() const { return m_shown >= ReelOutcome::spinSteps(); }

    // What reel 1..5's window shows, top strip row first.
    const std::array<WindowStrip, WindowStrips> &windowStrips(int reel) const;
    // Steps that have scrolled reel 1..5's window, counted from the making.
    quint32 scrollCount(int reel) const;
    // The stop reel 1..5 rests at (or rested at before the spin shown now).
    int restStop(int reel) const;
    // The symbol at stop 1..20 of reel 1..5.
    static int symbolAt(int reel, int stop);
    // The stop reel 1..5 shows blurred in the n-th symbol (0 the first) of the spin under way.
    int blurStop(int reel, int n) const;

private:
    struct Reel
    {
        int start = 1;       // the spin's start stop
        int restBefore = 1;  // where the reel rested before it
        quint32 scrolls = 0; // steps scrolled since the making
        double offset = 0;   // of its next step, in strip rows
        std::array<WindowStrip, WindowStrips> window {};
        WindowStrip entering {};
    };
    unsigned advanceTo(int steps);
    void drawWindow(int reel);
    WindowStrip stripOfStep(int reel, int step) const;

    SoundRequest *m_sound;
    quint64 m_state;
    quint64 m_spinSeed = 0;
    int m_shown = 0;
    double m_position = 0; // m_shown and the part of the next step
    std::array<Reel, ReelCount> m_reels {};
};
