// SPDX-License-Identifier: MIT
// When the view draws its next frame of something that moves. Where the compositor says when it
// wants a frame (Wayland's frame callbacks, reached through QWindow::requestUpdate), a frame is
// drawn when it asks, so each one is presented at the next refresh; elsewhere (X11) frames
// fall on a grid of the screen's refresh interval. Either way at most one frame a refresh, and
// none at all unless one was asked for: nothing wakes while nothing moves.
#pragma once

#include "machine/gameclock.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;
class QWindow;

class FramePacer : public QObject
{
    Q_OBJECT
public:
    enum class Source {
        Compositor,  // frames when the window system delivers an update request
        RefreshRate, // frames on the game's own grid of the screen's refresh interval
    };
    // What the platform the program runs on gives.
    static Source platformSource();

    // Frames of the view's window; the grid runs on the clock given (the steady one without).
    explicit FramePacer(QWidget &view, GameClock *clock = nullptr, Source source = platformSource());
    ~FramePacer() override;

    // Asks for one frame: frameDue() comes at the next refresh. Asking again before it came
    // changes nothing; a mover asks again in each frame for the next.
    void requestFrame();
    bool framePending() const { return m_pending; }
    // Inside frameDue() and frameEnding(): what is painted now goes out with this frame.
    bool inFrame() const { return m_inFrame; }
    Source source() const { return m_source; }
    // One refresh of the screen the view is on now, read as each frame is asked for, so a
    // window moved to a screen of another rate follows it: 60 Hz where the screen does not say.
    qint64 intervalNs() const;

signals:
    // Draw the frame now.
    void frameDue();
    // After frameDue(): the rest of the window that waits to be painted goes with the frame.
    void frameEnding();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gridDue();
    void deliver();
    QWindow *window();

    QWidget &m_view;
    std::unique_ptr<SteadyClock> m_steady;
    GameClock &m_clock;
    Source m_source;
    ClockWake m_grid;
    QPointer<QWindow> m_watched;
    bool m_pending = false;
    bool m_inFrame = false;
    bool m_hasLast = false;
    qint64 m_last = 0; // the moment the last grid frame was due
};
