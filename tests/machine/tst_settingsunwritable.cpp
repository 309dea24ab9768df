// SPDX-License-Identifier: MIT
// A settings folder that cannot be created: writes fail loudly, the game carries on.
#include "machine/gamesplayedcounter.h"
#include "machine/settingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace StoredSettings;

namespace {
void expectFailedWrites(int count)
{
    // Each call covers one warning, and one that never comes fails the test, so the count is a
    // check in itself.
    for (int i = 0; i < count; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not store")));
}
} // namespace

class TestSettingsUnwritable : public QObject
{
    Q_OBJECT

private slots:
    void writeReportsFailure()
    {
        SettingsStore store;
        // Makes sure of the setting first: with the folder there, the write could succeed.
        QVERIFY(!QFileInfo(SettingsStore::filePath(MetersApplication)).absoluteDir().exists());
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("Could not store \"CredIn\" = \"5\" in .*Ostravel.ini")));
        QVERIFY(!store.write(MetersApplication, MetersSection, CredIn, QStringLiteral("5")));
        // The refused value must not come back from the store either.
        QCOMPARE(store.read(MetersApplication, MetersSection, CredIn, QStringLiteral("0")), QStringLiteral("0"));
    }

    void counterGoesOn()
    {
        SettingsStore store;
        expectFailedWrites(1);
        QCOMPARE(GamesPlayedCounter::countGame(store), 1);
    }
};

int main(int argc, char *argv[])
{
    // A regular file where the settings folder's parent should be: no folder can be made there,
    // whoever runs the test.
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath(QStringLiteral("not-a-folder")));
    if (!blocker.open(QIODevice::WriteOnly))
        return 1;
    blocker.close();
    // The path runs through a regular file, so creating the folder must fail. It is set before the
    // application and the first store exist.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/config")));
    QCoreApplication app(argc, argv);
    TestSettingsUnwritable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsunwritable.moc"
