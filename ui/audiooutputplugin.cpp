// SPDX-License-Identifier: MIT
#include "ui/audiooutput.h"

#include "machine/logging.h"
#include "ui/soundserverlookout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

// Looked at again for later tries, as a server may start while the game runs; said in the
// log when the answer changes. A look reads files and asks the X display, and the game tries
// at every spin and every sound, so a "no" stands for a few seconds.
bool serverMayAnswer()
{
    constexpr qint64 NoStandsMs = 10'000;
    static std::optional<bool> said;
    static QElapsedTimer sinceNo;
    if (said == false && sinceNo.isValid() && sinceNo.elapsed() < NoStandsMs)
        return false;
    const QString why = SoundServerLookout::mayAnswer(SoundServerLookout::Environment::current());
    const bool may = !why.isEmpty();
    if (!may)
        sinceNo.start();
    if (said != may) {
        said = may;
        if (may)
            qCDebug(lcSound) << "a sound server may answer:" << why;
        else
            qCInfo(lcSound) << "no sound server can answer; the game plays without sound";
    }
    return may;
}
} // namespace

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
    // Tried once; until then, only while a server may answer.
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
