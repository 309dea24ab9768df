// SPDX-License-Identifier: MIT
#include "ui/audiooutput.h"

#include "machine/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace AudioOutputPlugin {

AudioOutputFactory *factory()
{
    static AudioOutputFactory *const loaded = []() -> AudioOutputFactory * {
        // Beside the program in the build folder; in an installed game, in its own library
        // folder, found from the program's folder so the installation can move.
        const QString programFolder = QCoreApplication::applicationDirPath();
        QStringList candidates {programFolder + QLatin1Char('/') + QLatin1String(FileName),
                                QDir::cleanPath(programFolder + QStringLiteral("/" FARROWIND_AUDIO_PLUGIN_FROM_BIN "/"))
                                    + QLatin1Char('/') + QLatin1String(FileName)};
        // A test program lives elsewhere in the build folder and names the built plugin.
        const QString named = qEnvironmentVariable("FARROWIND_AUDIO_PLUGIN");
        if (!named.isEmpty())
            candidates.prepend(named);
        for (const QString &file : std::as_const(candidates)) {
            if (!QFileInfo::exists(file))
                continue;
            QPluginLoader loader(file);
            if (auto *factory = qobject_cast<AudioOutputFactory *>(loader.instance()))
                return factory;
            qCWarning(lcSound) << "cannot load the sound plugin" << file << loader.errorString();
        }
        qCDebug(lcSound) << "no sound plugin; the game plays without sound";
        return nullptr;
    }();
    return loaded;
}

} // namespace AudioOutputPlugin
