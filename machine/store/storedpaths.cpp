// SPDX-License-Identifier: MIT
#include "machine/store/storedpaths.h"

#include <QStandardPaths>

namespace StoredPaths {
QString folder()
{
    // Where QSettings puts an organisation's files, so the player's preferences sit beside them.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/farrowind");
}

QString file(const QString &name)
{
    return folder() + u'/' + name;
}

QString iniFile(const QString &application)
{
    return file(application + QStringLiteral(".ini"));
}
} // namespace StoredPaths
