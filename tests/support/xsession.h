// SPDX-License-Identifier: MIT
// A private X display with the real game in it: start, click, look, quit.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

// Sends WM_DELETE_WINDOW to a window of this X display (support/windowclose.cpp).
bool sendWindowClose(const QString &display, unsigned long window);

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
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QStringLiteral(":%1").arg(n);
            m_xvfb.start(QStringLiteral("Xvfb"),
                         {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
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
        // No sound server unless a test brings its own: the player's is never reached or started.
        env.insert(QStringLiteral("PULSE_SERVER"),
                   QStringLiteral("unix:") + runtimeDir() + QStringLiteral("/no-sound-server"));
        for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    // A variable of the game's environment from the next start on.
    void setEnvironment(const QString &key, const QString &value) { m_extra.insert(key, value); }

    QString configDir() const { return m_home.path() + QStringLiteral("/config"); }
    QString runtimeDir() const { return m_home.path() + QStringLiteral("/run"); }

    bool startGame(const QString &program, const QStringList &arguments = {})
    {
        QDir().mkpath(configDir());
        QDir().mkpath(runtimeDir());
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_game.setProcessEnvironment(environment());
        m_game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_game.start(program, arguments);
        return m_game.waitForStarted(10000);
    }

    QProcess &game() { return m_game; }

    QImage screenshot()
    {
        QProcess import;
        import.setProcessEnvironment(environment());
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        if (!import.waitForFinished(20000))
            return {};
        QImage shot;
        shot.loadFromData(import.readAllStandardOutput(), "PNG");
        return shot.convertToFormat(QImage::Format_RGB32);
    }

    void click(int x, int y)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                 QStringLiteral("1")});
    }
    void click(const QPoint &p) { click(p.x(), p.y()); }

    // Runs xdotool with these arguments on the session's display; returns what it printed.
    QString xdotool(const QStringList &args)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), args);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // The screen rectangle of the first visible window with this title, or an empty rect.
    QRect windowRect(const QString &title)
    {
        const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^%1$").arg(title)})
                               .split(u'\n', Qt::SkipEmptyParts)
                               .value(0);
        if (id.isEmpty())
            return {};
        const QString out = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QHash<QString, int> v;
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
            const auto parts = line.split(u'=');
            if (parts.size() == 2)
                v[parts[0]] = parts[1].toInt();
        }
        return QRect(v.value(QStringLiteral("X")), v.value(QStringLiteral("Y")), v.value(QStringLiteral("WIDTH")),
                     v.value(QStringLiteral("HEIGHT")));
    }

    void key(const QString &name) { xdotool({QStringLiteral("key"), name}); }

    // Asks the first visible window of this title to close, as a window manager's close button
    // or Alt+F4 does (WM_DELETE_WINDOW). False when there is no such window.
    bool closeWindow(const QString &title)
    {
        const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^%1$").arg(title)})
                               .split(u'\n', Qt::SkipEmptyParts)
                               .value(0);
        return !id.isEmpty() && sendWindowClose(m_display, id.toULong());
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
    QHash<QString, QString> m_extra;
};
