// SPDX-License-Identifier: MIT
#include "app/quitsignals.h"

#include "app/logging.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Turns a termination signal into a Qt signal: the handler writes the signal's number to one end
// of a socket pair, and a notifier at the other end calls readSignal() from the event loop. The
// handler can reach only globals, so one QuitSignals may exist at a time. A request read before
// the main loop runs waits in m_pending.
int g_sockets[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // The code the signal interrupted may be about to read errno.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // write() may be called in a signal handler, and the socket does not block, so a full buffer
    // cannot hang it.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &byte, 1);
    errno = savedErrno;
}
} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0) {
        qCWarning(lcQuitSignals) << "No socket for termination signals; they will end the game abruptly";
        return;
    }
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    // Installed only once the sockets exist, since the handler writes to them at once.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
    watchForTheLoop();
}

void QuitSignals::watchForTheLoop()
{
    // Events handled before the main loop runs (start-up's own) come through here with no
    // loop to end; the request waits until one runs.
    QTimer::singleShot(0, this, [this] {
        // Level 0 means that no exec() is running, so the check is queued again.
        if (QThread::currentThread()->loopLevel() == 0) {
            watchForTheLoop();
            return;
        }
        m_loopRunning = true;
        if (m_pending)
            emit quitRequested(m_pending);
    });
}

QuitSignals::~QuitSignals()
{
    // The default actions return before the sockets close, so no handler writes to a closed
    // descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
    for (int &fd : g_sockets) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QuitSignals::readSignal()
{
    unsigned char byte = 0;
    // One byte is read per call; any left keep the socket readable and the notifier fires again.
    if (::read(g_sockets[1], &byte, 1) == 1) {
        qCInfo(lcQuitSignals) << "Ending on signal" << int(byte);
        m_pending = int(byte);
        if (m_loopRunning)
            emit quitRequested(m_pending);
    }
}
