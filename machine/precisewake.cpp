// SPDX-License-Identifier: MIT
#include "machine/precisewake.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

PreciseWake::PreciseWake(QObject *parent)
    : QObject(parent)
{
    m_fallback.setSingleShot(true);
    m_fallback.setTimerType(Qt::PreciseTimer);
    connect(&m_fallback, &QTimer::timeout, this, &PreciseWake::fire);

    // The kernel may let a timer run late by the thread's slack, 50 us by default: over the
    // two hundred steps of a spin that would stretch it by 10 ms.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            while (::read(m_fd, &expirations, sizeof expirations) < 0 && errno == EINTR) { }
            fire();
        });
    }
}

PreciseWake::~PreciseWake()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PreciseWake::wakeAfter(qint64 nanoseconds)
{
    m_pending = true;
    if (m_fd < 0) {
        m_fallback.start(int(qMax<qint64>(0, (nanoseconds + 999'999) / 1'000'000)));
        return;
    }
    // A zero it_value would disarm the timer, so "now" is one nanosecond.
    const qint64 ns = qMax<qint64>(1, nanoseconds);
    itimerspec due {};
    due.it_value.tv_sec = time_t(ns / 1'000'000'000);
    due.it_value.tv_nsec = long(ns % 1'000'000'000);
    ::timerfd_settime(m_fd, 0, &due, nullptr);
}

void PreciseWake::cancel()
{
    m_pending = false;
    m_fallback.stop();
    if (m_fd >= 0) {
        itimerspec off {};
        ::timerfd_settime(m_fd, 0, &off, nullptr);
    }
}

void PreciseWake::fire()
{
    if (!m_pending)
        return;
    m_pending = false;
    emit woke();
}
