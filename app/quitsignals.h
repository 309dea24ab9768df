// SPDX-License-Identifier: MIT
// Turns SIGTERM, SIGINT and SIGHUP (a logout) into an orderly end of the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

// A signal handler may do almost nothing; it writes one byte to a socket, and the event loop
// reads it and emits quitRequested, where anything may be done. A signal that comes before
// the main event loop runs is remembered and reported once it runs, so ending the loop then
// works.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // The signal received, 0 while none has come.
    int pending() const { return m_pending; }

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();
    void watchForTheLoop();

    QSocketNotifier *m_notifier = nullptr;
    int m_pending = 0;
    bool m_loopRunning = false;
};
