// SPDX-License-Identifier: MIT
// Keeps a second copy of the game from running on the same stored money.
#pragma once

#include <QString>

// An exclusive lock on a file in the folder of the stored money, held for the whole run. The
// system lets go of it when the process ends, however it ends, so a crash leaves nothing
// behind that could block the next start; what the file holds does not matter.
class SingleInstance
{
public:
    enum class Result { Acquired, AnotherCopyRunning, Unusable };

    explicit SingleInstance(const QString &path = defaultPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    Result acquire();
    // Why the lock file cannot be used, after acquire() returned Unusable.
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // farrowind.lock beside Machine.ini and the meter files: copies started with different
    // runtime folders (su, sudo -u, env -i, cron) still share the configuration folder.
    static QString defaultPath();

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
    bool m_readOnly = false; // no lock file, and none can be made: nothing can be stored there
};
