// SPDX-License-Identifier: MIT
// A configuration folder of the test's own: the stored files are real INI files that no other
// run sees. Made before anything reads the settings (a member of the test object, or in
// main() before the application), as the game's folder is looked up once per process.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestConfigFolder
{
public:
    TestConfigFolder() { use(); }
    // In a folder made from this template (e.g. in memory, under /dev/shm).
    explicit TestConfigFolder(const QString &templatePath)
        : m_dir(templatePath)
    {
        use();
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // Where the game keeps its files in it.
    QString gameFolder() const { return m_dir.path() + QStringLiteral("/farrowind"); }

    // Empties the folder, so the next test starts with nothing stored.
    void clear()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

private:
    void use() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path())); }

    QTemporaryDir m_dir;
};
