// SPDX-License-Identifier: MIT
// Turns SIGTERM, SIGINT and SIGHUP (a logout) into an orderly end of the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

// A signal handler may do almost nothing; it writes one byte to a socket, and the event loop
// reads it and emits quitRequested, where anything may be done.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
