// SPDX-License-Identifier: MIT
#include "ui/sound/audiooutput.h"

#include "ui/sound/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QThreadPool>

#include <optional>

namespace AudioOutputPlugin {

namespace {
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

void preload()
{
    static bool started = false;
    if (started)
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
    // Tried once: whether a server answers is the stream's to find out, at each start.
    static std::optional<AudioOutputFactory *> loaded;
    if (loaded)
        return *loaded;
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
