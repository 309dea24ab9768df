// SPDX-License-Identifier: MIT
#include "ui/sound/audiosink/pulsemainloop.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <limits>

#include <sys/time.h>
#include <time.h>

namespace {
// libpulse marks a time given on its monotonic clock with this bit of tv_usec (pa_rtclock
// times); other times are on the wall clock.
constexpr suseconds_t MonotonicMark = suseconds_t(1) << 30;

// Milliseconds from now until when, rounded up so a timer never fires early.
int msUntil(const timeval &when)
{
    timeval due = when;
    timeval now {};
    // The mark tells which clock to compare with, and must come off before the subtraction: left
    // in, it would add 2^30 microseconds, about 1074 seconds, to the wait.
    if (due.tv_usec & MonotonicMark) {
        due.tv_usec &= ~MonotonicMark;
        timespec ts {};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        now.tv_sec = ts.tv_sec;
        now.tv_usec = suseconds_t(ts.tv_nsec / 1000);
    } else {
        gettimeofday(&now, nullptr);
    }
    // The microsecond part may be negative and is made good by the seconds. Due at 10 s 200 us
    // with now at 9 s 999900 us gives 1000000 - 999700 = 300 us, which rounds up to 1 ms below.
    const long long us = (long long)(due.tv_sec - now.tv_sec) * 1000000 + (due.tv_usec - now.tv_usec);
    // A time already past gives 0, so the timer fires on the next pass of the event loop.
    if (us <= 0)
        return 0;
    return int(std::min<long long>((us + 999) / 1000, std::numeric_limits<int>::max()));
}
} // namespace

// One event of any of the three kinds. Its notifiers and timer are deleted later, since
// libpulse may free an event from inside that event's own callback.
struct PulseMainLoop::Event
{
    PulseMainLoop *loop;
    void *userdata;
    // io
    int fd = -1;
    pa_io_event_cb_t ioCallback = nullptr;
    pa_io_event_destroy_cb_t ioDestroy = nullptr;
    QSocketNotifier *readable = nullptr;
    QSocketNotifier *writable = nullptr;
    // time and defer
    QTimer *timer = nullptr;
    timeval when {};
    pa_time_event_cb_t timeCallback = nullptr;
    pa_time_event_destroy_cb_t timeDestroy = nullptr;
    pa_defer_event_cb_t deferCallback = nullptr;
    pa_defer_event_destroy_cb_t deferDestroy = nullptr;

    // Off at once: libpulse closes the socket right after freeing its event.
    void release()
    {
        // An io event has both notifiers and no timer; a time or defer event has only a timer. The
        // null checks let one function serve all three kinds.
        for (QSocketNotifier *notifier : {readable, writable}) {
            if (notifier) {
                // deleteLater() acts only once control is back in the event loop, so the notifier
                // is switched off and disconnected first. Otherwise it could still watch a closed
                // descriptor, or call a lambda whose event is gone.
                notifier->setEnabled(false);
                notifier->disconnect();
                notifier->deleteLater();
            }
        }
        if (timer) {
            timer->stop();
            timer->disconnect();
            timer->deleteLater();
        }
        readable = writable = nullptr;
        timer = nullptr;
    }
};

// Static functions, so that they fit the plain function pointers of libpulse's table; as a friend
// of the loop they reach its private table and event set.
struct PulseMainLoopAccess
{
    using Event = PulseMainLoop::Event;

    static PulseMainLoop *loop(pa_mainloop_api *api) { return static_cast<PulseMainLoop *>(api->userdata); }

    // The new event belongs to libpulse until it calls the matching free function. Being in the
    // set lets the loop's destructor find it if that never happens.
    static Event *add(pa_mainloop_api *api, void *userdata)
    {
        auto *e = new Event {loop(api), userdata};
        e->loop->m_events.insert(e);
        return e;
    }

    // The set is reached through the event itself, so deleting the event has to come last.
    static void remove(Event *e)
    {
        e->release();
        e->loop->m_events.remove(e);
        delete e;
    }

    // io events

    static pa_io_event *ioNew(pa_mainloop_api *api, int fd, pa_io_event_flags_t flags, pa_io_event_cb_t cb,
                              void *userdata)
    {
        // The handle libpulse holds is this Event's address under another type. It is only ever
        // cast back, never read as a pa_io_event.
        Event *e = add(api, userdata);
        e->fd = fd;
        e->ioCallback = cb;
        e->readable = new QSocketNotifier(fd, QSocketNotifier::Read);
        e->writable = new QSocketNotifier(fd, QSocketNotifier::Write);
        // Nothing of e is touched after the callback: it may have freed e.
        QObject::connect(e->readable, &QSocketNotifier::activated, [e] {
            e->ioCallback(&e->loop->m_api, reinterpret_cast<pa_io_event *>(e), e->fd, PA_IO_EVENT_INPUT, e->userdata);
        });
        QObject::connect(e->writable, &QSocketNotifier::activated, [e] {
            e->ioCallback(&e->loop->m_api, reinterpret_cast<pa_io_event *>(e), e->fd, PA_IO_EVENT_OUTPUT, e->userdata);
        });
        // A QSocketNotifier starts out enabled, so the requested flags are applied before the
        // event loop can run again.
        ioEnable(reinterpret_cast<pa_io_event *>(e), flags);
        return reinterpret_cast<pa_io_event *>(e);
    }

    static void ioEnable(pa_io_event *event, pa_io_event_flags_t flags)
    {
        auto *e = reinterpret_cast<Event *>(event);
        // The flags are the whole new set, not a change to it: INPUT alone also turns write
        // watching off. That matters because a socket is writable most of the time, and an idle
        // write notifier would keep waking the loop.
        e->readable->setEnabled(flags & PA_IO_EVENT_INPUT);
        e->writable->setEnabled(flags & PA_IO_EVENT_OUTPUT);
    }

    static void ioFree(pa_io_event *event)
    {
        auto *e = reinterpret_cast<Event *>(event);
        // The destroy callback is handed the event, so it runs while the event still exists.
        if (e->ioDestroy)
            e->ioDestroy(&e->loop->m_api, event, e->userdata);
        remove(e);
    }

    static void ioSetDestroy(pa_io_event *event, pa_io_event_destroy_cb_t cb)
    {
        reinterpret_cast<Event *>(event)->ioDestroy = cb;
    }

    // time events

    static void timeRestart(pa_time_event *event, const timeval *when)
    {
        auto *e = reinterpret_cast<Event *>(event);
        // A null time disarms the timer but keeps the event, which a later restart can arm again.
        if (!when) {
            e->timer->stop();
            return;
        }
        // Kept as a copy, mark included, because the callback is given a pointer to it when the
        // timer fires, long after this call has returned.
        e->when = *when;
        e->timer->start(msUntil(*when));
    }

    static pa_time_event *timeNew(pa_mainloop_api *api, const timeval *when, pa_time_event_cb_t cb, void *userdata)
    {
        Event *e = add(api, userdata);
        e->timeCallback = cb;
        e->timer = new QTimer;
        // One restart gives one callback; the event then stays idle until it is restarted or
        // freed.
        e->timer->setSingleShot(true);
        // Qt's default coarse timers may be off by about 5 percent, in either direction, which
        // would undo the rounding up in msUntil.
        e->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(e->timer, &QTimer::timeout, [e] {
            e->timeCallback(&e->loop->m_api, reinterpret_cast<pa_time_event *>(e), &e->when, e->userdata);
        });
        timeRestart(reinterpret_cast<pa_time_event *>(e), when);
        return reinterpret_cast<pa_time_event *>(e);
    }

    static void timeFree(pa_time_event *event)
    {
        auto *e = reinterpret_cast<Event *>(event);
        if (e->timeDestroy)
            e->timeDestroy(&e->loop->m_api, event, e->userdata);
        remove(e);
    }

    static void timeSetDestroy(pa_time_event *event, pa_time_event_destroy_cb_t cb)
    {
        reinterpret_cast<Event *>(event)->timeDestroy = cb;
    }

    // defer events: run once per pass of the event loop while enabled

    static void deferEnable(pa_defer_event *event, int enable)
    {
        auto *e = reinterpret_cast<Event *>(event);
        if (enable)
            e->timer->start();
        else
            e->timer->stop();
    }

    static pa_defer_event *deferNew(pa_mainloop_api *api, pa_defer_event_cb_t cb, void *userdata)
    {
        Event *e = add(api, userdata);
        e->deferCallback = cb;
        e->timer = new QTimer;
        // A repeating timer of interval 0 fires once per pass until stopped. deferEnable starts it
        // without naming an interval, so it is set here first.
        e->timer->setInterval(0);
        QObject::connect(e->timer, &QTimer::timeout, [e] {
            e->deferCallback(&e->loop->m_api, reinterpret_cast<pa_defer_event *>(e), e->userdata);
        });
        // A defer event starts out enabled; libpulse turns it off when it has no work left.
        deferEnable(reinterpret_cast<pa_defer_event *>(e), 1);
        return reinterpret_cast<pa_defer_event *>(e);
    }

    static void deferFree(pa_defer_event *event)
    {
        auto *e = reinterpret_cast<Event *>(event);
        if (e->deferDestroy)
            e->deferDestroy(&e->loop->m_api, event, e->userdata);
        remove(e);
    }

    static void deferSetDestroy(pa_defer_event *event, pa_defer_event_destroy_cb_t cb)
    {
        reinterpret_cast<Event *>(event)->deferDestroy = cb;
    }

    // The game's event loop is not libpulse's to end.
    static void quit(pa_mainloop_api *, int) { }
};

PulseMainLoop::PulseMainLoop()
{
    using A = PulseMainLoopAccess;
    // The entries follow the member order of pa_mainloop_api. The first is its userdata, from
    // which loop() gets back to this object.
    m_api = {this,
             A::ioNew,
             A::ioEnable,
             A::ioFree,
             A::ioSetDestroy,
             A::timeNew,
             A::timeRestart,
             A::timeFree,
             A::timeSetDestroy,
             A::deferNew,
             A::deferEnable,
             A::deferFree,
             A::deferSetDestroy,
             A::quit};
}

PulseMainLoop::~PulseMainLoop()
{
    // Only left when a context was not freed; its callbacks must not run any more.
    for (Event *e : std::as_const(m_events)) {
        // Deleted directly rather than through remove(), which would change the set while it is
        // being walked. Pointers a kind of event does not use are null, and deleting null does
        // nothing.
        delete e->readable;
        delete e->writable;
        delete e->timer;
        delete e;
    }
}
