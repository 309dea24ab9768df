// SPDX-License-Identifier: MIT
// Keeps a second copy of the game from starting while one runs.
#pragma once

#include <QLockFile>
#include <QString>

class SingleInstance
{
public:
    // The lock lives in the user's runtime folder. A lock left behind by a run that crashed
    // names a process that is gone, and is taken over.
    explicit SingleInstance(const QString &path = defaultPath());

    bool acquire();
    static QString defaultPath();

private:
    QLockFile m_lock;
};
