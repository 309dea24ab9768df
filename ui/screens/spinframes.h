// SPDX-License-Identifier: MIT
// The session's spin shown on the reel window. The session counts the steps on its grid and
// wakes only when the reels rest; the screen draws a frame at each refresh of the display
// (the view's frame pacer says when), showing every reel where the game clock puts it at that
// moment, to a fraction of a strip row. Each reel's stop is a wake of its own on the same
// clock, so its stop sound plays at its step's moment whatever the display's pace.
#pragma once

#include "ui/screens/reelspin.h"

#include "machine/gameclock.h"

#include <QObject>
#include <QPointer>

class FramePacer;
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

    // Where the spin stands at a moment of the game clock, in steps: n at the moment step n is
    // due, the part of a step between; the whole spin once the session's reels rest.
    double positionAt(qint64 moment) const;
    // Draws the reels as they stand now on the game clock and hands them to the view as one
    // frame; the frame pacer calls it at each refresh while a reel moves.
    void showFrame();

private:
    void spinStarted();
    void stopDue();
    // Asks the view's pacer for the next frame, while there is one to show.
    void wantFrame();
    unsigned moveTo(qint64 moment);

    const GameSession &m_session;
    GameClock &m_clock;
    ReelWindowItem &m_window;
    ReelSpin m_spin;
    // The next reel's stop.
    ClockWake m_stop;
    QPointer<FramePacer> m_pacer;
    // Reels moved since the last frame handed over.
    unsigned m_unshown = 0;
};
