// SPDX-License-Identifier: MIT
// Fuzz target: the settings store on damaged files. The bytes become both Ostravel.ini and
// Games.ini; then every meter goes through the game's own read-add-write step and the games
// count is counted once. Each write must come back on reading, must leave the other meters as
// they read before, and must leave a file the INI reader takes without complaint.
#include "fuzzcheck.h"
#include "support/configfolder.h"

#include "machine/gamesplayedcounter.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

using namespace StoredSettings;

namespace {
const QString Absent = QStringLiteral("<absent>");

// A configuration folder of its own, set before the store is first used (the store takes the
// folder once per process). Warnings about the damaged files are expected and kept quiet.
class Sandbox
{
public:
    Sandbox()
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/farrowind-fuzz-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/farrowind-fuzz-XXXXXX"))
    {
        FUZZ_CHECK(m_dir.isValid(), "no temporary folder");
        QDir().mkpath(m_dir.path() + QStringLiteral("/farrowind"));
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }

    // Puts the bytes in the application's file. Each file gets a time of its own, so the INI
    // reader's cache, which trusts an unchanged size and time, reads them afresh.
    void plant(const QString &application, const QByteArray &bytes)
    {
        QFile file(SettingsStore::filePath(application));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write %s",
                   qPrintable(file.fileName()));
        file.write(bytes);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(946684800 + m_planted++), QFileDevice::FileModificationTime);
    }

private:
    TestConfigFolder m_dir;
    qint64 m_planted = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Sandbox sandbox;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    sandbox.plant(MetersApplication, bytes);
    sandbox.plant(GamesApplication, bytes);

    SettingsStore store;
    const QStringList keys = {CredIn, CredOut, CredPlayed, CredWon};
    QStringList before;
    for (const QString &key : keys)
        before << store.read(MetersApplication, MetersSection, key, Absent);

    const qint64 amount = qint64(size) * 997;
    for (int k = 0; k < keys.size(); ++k) {
        const qint64 total = addSaturated(store.readWhole(MetersApplication, MetersSection, keys[k]), amount);
        const QString text = CaptionNumber::text(total);
        FUZZ_CHECK(store.write(MetersApplication, MetersSection, keys[k], text), "%s=%s was not stored",
                   qPrintable(keys[k]), qPrintable(text));
        const QString back = store.read(MetersApplication, MetersSection, keys[k], Absent);
        FUZZ_CHECK(back == text, "%s reads \"%s\" after \"%s\" was written", qPrintable(keys[k]), qPrintable(back),
                   qPrintable(text));
        FUZZ_CHECK(store.readWhole(MetersApplication, MetersSection, keys[k]) == total, "%s does not read as %lld",
                   qPrintable(keys[k]), qlonglong(total));
        for (int other = k + 1; other < keys.size(); ++other) {
            const QString now = store.read(MetersApplication, MetersSection, keys[other], Absent);
            FUZZ_CHECK(now == before[other], "writing %s changed %s from \"%s\" to \"%s\"", qPrintable(keys[k]),
                       qPrintable(keys[other]), qPrintable(before[other]), qPrintable(now));
        }
    }
    FUZZ_CHECK(QSettings(SettingsStore::filePath(MetersApplication), QSettings::IniFormat).status()
                   == QSettings::NoError,
               "Ostravel.ini is still damaged after the writes");

    const qint64 games = store.readWhole(GamesApplication, GamesSection, GamesPlayed);
    const qint64 counted = GamesPlayedCounter::countGame(store);
    FUZZ_CHECK(counted == addSaturated(games, 1), "a game counted %lld -> %lld", qlonglong(games), qlonglong(counted));
    const QString stored = store.read(GamesApplication, GamesSection, GamesPlayed, Absent);
    FUZZ_CHECK(stored == GamesPlayedCounter::storedText(counted), "GamesPlayed reads \"%s\" after %lld was counted",
               qPrintable(stored), qlonglong(counted));
    return 0;
}
