// SPDX-License-Identifier: MIT
#include "ui/sound/audiooutput.h"

#include "ui/sound/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QThreadPool>

#include <optional>

#include <sys/stat.h>

namespace AudioOutputPlugin {

namespace {

bool isSocket(const QString &path)
{
    struct stat info = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// PULSE_SERVER lists servers to try in turn: a local socket ("unix:/path" or "/path") can be
// looked at; anything else (tcp:, a host name) can only be found by connecting.
bool namedServerMayAnswer(const QString &servers)
{
    for (QString server : servers.split(u' ', Qt::SkipEmptyParts)) {
        if (server.startsWith(u'{')) // "{machine id}" limits an entry to that machine
            server = server.mid(server.indexOf(u'}') + 1);
        if (server.startsWith(QLatin1String("unix:")))
            server = server.mid(5);
        if (!server.startsWith(u'/') || isSocket(server))
            return true;
    }
    return false;
}

// A default server set in the client's configuration, which libpulse tries before the sockets.
bool configuredServer()
{
    const QString home = QDir::homePath();
    QStringList files {qEnvironmentVariable("XDG_CONFIG_HOME", home + QLatin1String("/.config"))
                           + QLatin1String("/pulse/client.conf"),
                       home + QLatin1String("/.pulse/client.conf"), QStringLiteral("/etc/pulse/client.conf")};
    const QDir parts(QStringLiteral("/etc/pulse/client.conf.d"));
    for (const QString &name : parts.entryList(QDir::Files))
        if (name.endsWith(QLatin1String(".conf")))
            files << parts.filePath(name);
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("default-server") && line.contains('=')
                && !line.mid(line.indexOf('=') + 1).trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// Beside the program in the build folder; in an installed game, in its own library folder,
// found from the program's folder so the installation can move.
QStringList candidates()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList files {programFolder + QLatin1Char('/') + QLatin1String(FileName),
                       QDir::cleanPath(programFolder + QStringLiteral("/" FARROWIND_AUDIO_PLUGIN_FROM_BIN "/"))
                           + QLatin1Char('/') + QLatin1String(FileName)};
    // A test program lives elsewhere in the build folder and names the built plugin.
    const QString named = qEnvironmentVariable("FARROWIND_AUDIO_PLUGIN");
    if (!named.isEmpty())
        files.prepend(named);
    files.removeIf([](const QString &file) { return !QFileInfo::exists(file); });
    return files;
}

} // namespace

bool serverMayAnswer()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return namedServerMayAnswer(qEnvironmentVariable("PULSE_SERVER"));
    const QString runtime = qEnvironmentVariable("PULSE_RUNTIME_PATH");
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without either folder libpulse looks in places of its own making: only it can tell.
    if (runtime.isEmpty() && session.isEmpty())
        return true;
    // The session's server (PulseAudio, or PipeWire's PulseAudio service), then a system-wide
    // one. The X display's PULSE_SERVER property is not read: a desktop sets it to the same socket.
    return (!runtime.isEmpty() && isSocket(runtime + QLatin1String("/native")))
           || (!session.isEmpty() && isSocket(session + QLatin1String("/pulse/native")))
           || isSocket(QStringLiteral("/run/pulse/native")) || configuredServer();
}

void preload()
{
    static bool started = false;
    if (started || !serverMayAnswer())
        return;
    started = true;
    const QStringList files = candidates();
    if (files.isEmpty())
        return;
    // The library stays loaded when the loader goes; factory() finds it loaded.
    QThreadPool::globalInstance()->start([file = files.first()] { QPluginLoader(file).load(); });
}

AudioOutputFactory *factory()
{
    // Loaded once there is a server to try: whether it answers is the stream's to find out,
    // at each start. Until then each sound looks again, so a server started after the game
    // is found at the next sound.
    static std::optional<AudioOutputFactory *> loaded;
    if (loaded)
        return *loaded;
    if (!serverMayAnswer())
        return nullptr;
    loaded = [&]() -> AudioOutputFactory * {
        for (const QString &file : candidates()) {
            QPluginLoader loader(file);
            if (auto *factory = qobject_cast<AudioOutputFactory *>(loader.instance()))
                return factory;
            qCWarning(lcSound) << "cannot load the sound plugin" << file << loader.errorString();
        }
        qCDebug(lcSound) << "no sound plugin; the game plays without sound";
        return nullptr;
    }();
    return *loaded;
}

} // namespace AudioOutputPlugin
