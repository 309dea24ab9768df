// SPDX-License-Identifier: MIT
// A private X display with the real game in it: start, click, look, quit.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

class XSession
{
public:
    ~XSession() { stop(); }

    static bool toolsPresent()
    {
        for (const char *tool : {"Xvfb", "xdotool", "import"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return false;
        return true;
    }

    // Starts Xvfb on a free display of the given size.
    bool start(const QSize &screen)
    {
        for (int n = 91; n < 140; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QStringLiteral(":%1").arg(n);
            m_xvfb.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_xvfb.waitForStarted(5000))
                return false;
            if (waitFor([&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); }, 10000))
                return true;
            m_xvfb.kill();
            m_xvfb.waitForFinished();
        }
        return false;
    }

    // The game's environment: its own display, configuration and runtime folders.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        // Leaks inside the desktop's own libraries (D-Bus, fontconfig) are not the game's.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }

    QString configDir() const { return m_home.path() + QStringLiteral("/config"); }
    QString runtimeDir() const { return m_home.path() + QStringLiteral("/run"); }

    bool startGame(const QString &program)
    {
        QDir().mkpath(configDir());
        QDir().mkpath(runtimeDir());
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_game.setProcessEnvironment(environment());
        m_game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_game.start(program, {});
        return m_game.waitForStarted(10000);
    }

    QProcess &game() { return m_game; }

    QImage screenshot()
    {
        QProcess import;
        import.setProcessEnvironment(environment());
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        if (!import.waitForFinished(20000))
            return {};
        QImage shot;
        shot.loadFromData(import.readAllStandardOutput(), "PNG");
        return shot.convertToFormat(QImage::Format_RGB32);
    }

    void click(int x, int y)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                               QStringLiteral("click"), QStringLiteral("1")});
        tool.waitForFinished(10000);
    }

    static bool waitFor(const std::function<bool()> &condition, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    void stop()
    {
        if (m_game.state() != QProcess::NotRunning) {
            m_game.kill();
            m_game.waitForFinished(5000);
        }
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            if (!m_xvfb.waitForFinished(5000)) {
                m_xvfb.kill();
                m_xvfb.waitForFinished(5000);
            }
        }
    }

private:
    QTemporaryDir m_home;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_game;
};
