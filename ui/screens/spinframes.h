// SPDX-License-Identifier: MIT
// The session's spin shown on the reel window a frame at a time. The session counts the steps
// on its grid and wakes only when the reels rest; the screen wakes on the same clock once a
// frame's worth of steps, on that grid, shows the reels as the steps elapsed leave them and
// hands the columns that scrolled over as one frame.
#pragma once

#include "ui/screens/reelspin.h"

#include "machine/gameclock.h"

#include <QObject>

class GameSession;
class ReelWindowItem;
class SoundRequest;

class SpinFrames : public QObject
{
    Q_OBJECT
public:
    // The blur and the reels' stops before any game come from the seed.
    SpinFrames(const GameSession &session, GameClock &clock, ReelWindowItem &window, SoundRequest *sound, quint64 seed,
               QObject *parent = nullptr);

    const ReelSpin &reels() const { return m_spin; }

    // Steps a frame shows: as many as pass in one refresh of the window's screen (two at
    // 60 Hz), so each frame shows whole steps and the steps between need no wake. 0 (the
    // default) asks the screen at each spin's start; anything else holds.
    void setStepsPerFrame(int steps) { m_stepsPerFrame = qBound(0, steps, 10); }
    int stepsPerFrame() const;

private:
    void spinStarted();
    void frameDue();

    const GameSession &m_session;
    GameClock &m_clock;
    ReelWindowItem &m_window;
    ReelSpin m_spin;
    ClockWake m_frame;
    int m_stepsPerFrame = 0;
    int m_frameSteps = 1; // this spin's
    int m_nextStep = 1;   // the step the next frame is due with
};
