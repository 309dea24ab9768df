// SPDX-License-Identifier: MIT
// A sound server of the test's own, with one null sink whose monitor can be recorded: PulseAudio
// itself, or PipeWire with its session manager and its PulseAudio service on a private D-Bus.
// Either way the game and the tools speak the PulseAudio protocol to it.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

class SoundServer
{
public:
    enum class Kind { PulseAudio, PipeWire };
    static constexpr int Rate = 22050;
    static inline const QString Sink = QStringLiteral("farrowind_test");

    explicit SoundServer(Kind kind = Kind::PulseAudio)
        : m_kind(kind)
    {
    }
    ~SoundServer() { stop(); }

    // What is missing to run one, with the Debian packages that bring it, or empty.
    QString missingTools() const
    {
        QStringList tools = {QStringLiteral("pactl"), QStringLiteral("parecord")};
        QString packages = QStringLiteral("pulseaudio, pulseaudio-utils");
        if (m_kind == Kind::PulseAudio) {
            tools << QStringLiteral("pulseaudio");
        } else {
            tools << QStringLiteral("dbus-daemon") << QStringLiteral("pipewire") << QStringLiteral("wireplumber")
                  << QStringLiteral("pipewire-pulse");
            packages = QStringLiteral("pipewire, pipewire-pulse, wireplumber, pulseaudio-utils");
        }
        QStringList missing;
        for (const QString &tool : tools)
            if (QStandardPaths::findExecutable(tool).isEmpty())
                missing << tool;
        return missing.isEmpty()
                   ? QString()
                   : QStringLiteral("%1 missing (Debian: %2)").arg(missing.join(QStringLiteral(", ")), packages);
    }

    // Starts the server with its socket in this folder. The server's own files go to a
    // home of its own, so the player's sound settings are never read or written.
    bool start(const QString &socketFolder)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), socketFolder);
        m_env.remove(QStringLiteral("DISPLAY"));
        m_socket = socketIn(socketFolder);
        if (m_kind == Kind::PulseAudio) {
            m_env.insert(QStringLiteral("PULSE_SERVER"), address());
            if (!launch(
                    QStringLiteral("pulseaudio"),
                    {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                     QStringLiteral("--log-target=stderr"),
                     QStringLiteral("--load=module-null-sink sink_name=%1 rate=44100").arg(Sink),
                     QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket)}))
                return false;
        } else {
            // The session manager needs a session bus: a private one, never the desktop's.
            const QString bus = socketFolder + QStringLiteral("/bus");
            m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + bus);
            m_env.insert(QStringLiteral("PULSE_SERVER"), address());
            if (!launch(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--address=unix:path=") + bus,
                         QStringLiteral("--nofork"), QStringLiteral("--nopidfile")})
                || !waitFor([&] { return QFile::exists(bus); }) || !launch(QStringLiteral("pipewire"), {})
                || !waitFor([&] { return QFile::exists(socketFolder + QStringLiteral("/pipewire-0")); })
                || !launch(QStringLiteral("wireplumber"), {}) || !launch(QStringLiteral("pipewire-pulse"), {})
                || !waitFor([&] { return QFile::exists(m_socket) && pactl({QStringLiteral("info")}).contains(u':'); }))
                return false;
            pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   QStringLiteral("sink_name=%1").arg(Sink)});
            pactl({QStringLiteral("set-default-sink"), Sink});
        }
        return waitFor([&] {
            return pactl({QStringLiteral("info")}).contains(QStringLiteral("Default Sink: ") + Sink)
                   && pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).contains(Sink);
        });
    }

    QString address() const { return QStringLiteral("unix:") + m_socket; }
    // The address the server will have once started in that folder, for a client started first.
    QString addressIn(const QString &socketFolder) const { return QStringLiteral("unix:") + socketIn(socketFolder); }
    QByteArray log()
    {
        for (const auto &daemon : m_daemons)
            m_log += daemon->readAll();
        return m_log;
    }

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
        std::vector<QProcess *> all = {&m_recorder, &m_events};
        for (auto it = m_daemons.rbegin(); it != m_daemons.rend(); ++it)
            all.push_back(it->get());
        for (QProcess *p : all)
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
    }

private:
    QString socketIn(const QString &socketFolder) const
    {
        return socketFolder
               + (m_kind == Kind::PulseAudio ? QStringLiteral("/farrowind-test-pulse")
                                             : QStringLiteral("/pulse/native"));
    }

    bool launch(const QString &program, const QStringList &args)
    {
        auto &daemon = m_daemons.emplace_back(std::make_unique<QProcess>());
        daemon->setProcessEnvironment(m_env);
        daemon->setProcessChannelMode(QProcess::MergedChannels);
        daemon->start(program, args);
        if (daemon->waitForStarted(5000))
            return true;
        m_log += program.toUtf8() + " did not start: " + daemon->errorString().toUtf8() + '\n';
        return false;
    }

    // Up to ten seconds, while every daemon still runs.
    bool waitFor(const std::function<bool()> &ready)
    {
        for (int i = 0; i < 100; ++i) {
            if (ready())
                return true;
            for (const auto &daemon : m_daemons)
                if (daemon->state() == QProcess::NotRunning) {
                    m_log += daemon->program().toUtf8() + " ended early\n";
                    return false;
                }
            QThread::msleep(100);
        }
        m_log += "the sound server was not ready within 10 s\n";
        return false;
    }

    Kind m_kind;
    QTemporaryDir m_home;
    QString m_socket;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
    QProcess m_recorder;
    QProcess m_events;
    QByteArray m_recording;
    QByteArray m_log;
};
