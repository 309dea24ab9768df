// SPDX-License-Identifier: MIT
// libpulse's main loop interface served by Qt's event loop.
#pragma once

#include <pulse/mainloop-api.h>

#include <QSet>

// Every callback of a libpulse context made on this loop runs on the thread that made the
// loop, from its Qt event loop: sockets are watched with QSocketNotifier, timers and deferred
// work are QTimers. So the stream reads its source on the thread the source belongs to, and
// nothing ever waits for the server. Outlives every context made on it.
class PulseMainLoop final
{
public:
    PulseMainLoop();
    ~PulseMainLoop();
    PulseMainLoop(const PulseMainLoop &) = delete;
    PulseMainLoop &operator=(const PulseMainLoop &) = delete;

    pa_mainloop_api *api() { return &m_api; }

    struct Event;

private:
    pa_mainloop_api m_api;
    // Events libpulse has not freed, so none outlives the loop.
    QSet<Event *> m_events;

    friend struct PulseMainLoopAccess;
};
