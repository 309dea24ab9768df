// SPDX-License-Identifier: MIT
// Wakes the event loop after a delay with sub-millisecond accuracy, without spinning.
#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Qt's own timers round to whole milliseconds, which would stretch every 10 ms reel step by
// up to a millisecond. A timerfd watched by the event loop fires within microseconds; where
// it cannot be had, a precise QTimer stands in.
class PreciseWake : public QObject
{
    Q_OBJECT
public:
    explicit PreciseWake(QObject *parent = nullptr);
    ~PreciseWake() override;

    // Fires woke() once, after the given nanoseconds (at once when 0 or less). A new call
    // replaces a pending one.
    void wakeAfter(qint64 nanoseconds);
    void cancel();
    bool isPending() const { return m_pending; }

signals:
    void woke();

private:
    void fire();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_fallback;
    bool m_pending = false;
};
