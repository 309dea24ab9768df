// SPDX-License-Identifier: MIT
// A PulseAudio server of the test's own, with one null sink whose monitor can be recorded.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

class SoundServer
{
public:
    static constexpr int Rate = 22050;
    static inline const QString Sink = QStringLiteral("farrowind_test");

    ~SoundServer() { stop(); }

    // What is missing to run one, or empty.
    static QString missingTools()
    {
        QStringList missing;
        for (const char *tool : {"pulseaudio", "pactl", "parecord"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missing << QString::fromLatin1(tool);
        return missing.join(QStringLiteral(", "));
    }

    // Starts the server with its socket in this folder. The server's own files go to a
    // home of its own, so the player's sound settings are never read or written.
    bool start(const QString &socketFolder)
    {
        m_socket = socketFolder + QStringLiteral("/farrowind-test-pulse");
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), socketFolder);
        m_env.insert(QStringLiteral("PULSE_SERVER"), address());
        m_server.setProcessEnvironment(m_env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("--log-target=stderr"),
                        QStringLiteral("--load=module-null-sink sink_name=%1 rate=44100").arg(Sink),
                        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket)});
        if (!m_server.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(m_socket) && pactl({QStringLiteral("info")}).contains(Sink))
                return true;
            if (m_server.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        m_log = m_server.readAll();
        return false;
    }

    QString address() const { return QStringLiteral("unix:") + m_socket; }
    QByteArray log() { return m_log + m_server.readAll(); }

    QString pactl(const QStringList &args)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_env);
        tool.start(QStringLiteral("pactl"), args);
        tool.waitForFinished(5000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // Streams playing into the sink now.
    int sinkInputs()
    {
        return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).count(u'\n');
    }

    // Records the sink's monitor (16-bit mono at Rate) and counts the streams that appear.
    bool startRecording()
    {
        m_recording = QByteArray();
        m_recorder.setProcessEnvironment(m_env);
        m_recorder.start(QStringLiteral("parecord"),
                         {QStringLiteral("--device=%1.monitor").arg(Sink), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(Rate),
                          QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        m_events.setProcessEnvironment(m_env);
        m_events.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
        return m_recorder.waitForStarted(5000) && m_events.waitForStarted(5000);
    }

    // The samples recorded, and how many streams were opened on the sink meanwhile.
    QByteArray stopRecording(int *newStreams)
    {
        QThread::msleep(300); // what the server still holds reaches the monitor
        for (QProcess *p : {&m_recorder, &m_events}) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (newStreams)
            *newStreams =
                QString::fromUtf8(m_events.readAllStandardOutput()).count(QStringLiteral("'new' on sink-input"));
        return m_recorder.readAllStandardOutput();
    }

    void stop()
    {
        for (QProcess *p : {&m_recorder, &m_events, &m_server})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
    }

private:
    QTemporaryDir m_home;
    QString m_socket;
    QProcessEnvironment m_env;
    QProcess m_server;
    QProcess m_recorder;
    QProcess m_events;
    QByteArray m_recording;
    QByteArray m_log;
};
