// SPDX-License-Identifier: MIT
#include "plotter.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace Par {

// Looks beside the program first, then in the folder reached from it by
// FARROWIND_PAR_PLOT_FROM_BIN.
BandPlotter *loadPlotter(QString *error)
{
    // No application yet to say where the program is: the kernel does.
    const QString programFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    QStringList tried;
    for (const QString &folder :
         {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/" FARROWIND_PAR_PLOT_FROM_BIN))}) {
        const QString file = folder + QLatin1Char('/') + QLatin1String(PlotterFileName);
        // An absent file is skipped silently, so tried holds only files that exist but did not
        // load or lack the interface; the two error texts rest on that.
        if (!QFileInfo::exists(file))
            continue;
        QPluginLoader loader(file);
        // The loader's destructor does not unload the library, so the returned pointer stays
        // valid.
        if (auto *plotter = qobject_cast<BandPlotter *>(loader.instance()))
            return plotter;
        tried << QStringLiteral("%1 (%2)").arg(file, loader.errorString());
    }
    if (error)
        *error = tried.isEmpty()
                     ? QStringLiteral("cannot draw pictures: %1 is missing").arg(QLatin1String(PlotterFileName))
                     : QStringLiteral("cannot draw pictures: %1").arg(tried.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace Par
