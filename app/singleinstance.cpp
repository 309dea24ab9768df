// SPDX-License-Identifier: MIT
#include "app/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &path)
    : m_lock(path)
{
    // Never judge a lock stale by its age: a long session must keep its lock. A lock whose
    // process has died is still recognised and removed.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock.tryLock(0);
}

QString SingleInstance::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/farrowind.lock");
}
