// SPDX-License-Identifier: MIT
#include "machine/store/meterfiles.h"

#include "support/configfolder.h"

#include "machine/settingsstore.h"
#include "machine/store/storefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

using State = MeterFile::State;
Q_DECLARE_METATYPE(State)

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

MeterTotals books(qint64 in, qint64 out, qint64 played, qint64 won, qint64 games, qint64 change)
{
    MeterTotals b;
    b.in = in;
    b.out = out;
    b.played = played;
    b.won = won;
    b.games = games;
    b.change = change;
    return b;
}

int g_writes = 0;
void countWrite(int)
{
    ++g_writes;
}
} // namespace

class TestMeterFiles : public QObject
{
    Q_OBJECT

public:
    explicit TestMeterFiles(const QString &configHome)
        : m_folder(configHome + QStringLiteral("/farrowind"))
    {
    }

private slots:
    void init()
    {
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
    }

    // The files keep the application, section, key names and text older versions wrote,
    // with the change they were written at and a check value after them.
    void writtenAsTheGameAlwaysDid()
    {
        MeterFiles files;
        QVERIFY(files.write(books(1000, 290, 10, 45, 17, 3)));
        const QByteArray credits = readAll(MeterFiles::creditsPath());
        QVERIFY2(credits.startsWith("[meters]\nCredIn=1000\nCredOut=290\nCredPlayed=10\nCredWon=45\nChange=3\nCheck="),
                 credits.constData());
        const QByteArray games = readAll(MeterFiles::gamesPath());
        QVERIFY2(games.startsWith("[Farrowind]\nGamesPlayed=\" 17\"\nChange=3\nCheck="), games.constData());
        const MeterReading r = MeterFiles::read();
        QCOMPARE(r.credits.state, State::Sealed);
        QCOMPARE(r.games.state, State::Sealed);
        QCOMPARE(r.credits.change, 3);
        QCOMPARE(r.totals, (MeterFigures {1000, 290, 10, 45, 17}));
    }

    // A file is written only when its figures change: the first change of a run costs one
    // write of the file it moves, and the other file is left as it is.
    void onlyWhatChangedIsWritten()
    {
        MeterFiles files;
        g_writes = 0;
        StoreFile::setCutOff(countWrite);
        QVERIFY(files.write(books(100, 0, 0, 0, 0, 1)));
        QCOMPARE(g_writes, 4); // both files: written, renamed
        QVERIFY(files.write(books(100, 0, 5, 0, 1, 2)));
        QCOMPARE(g_writes, 8);
        QVERIFY(files.write(books(150, 0, 5, 0, 1, 3)));
        QCOMPARE(g_writes, 10); // Ostravel.ini alone
        QVERIFY(files.write(books(150, 0, 5, 0, 1, 3)));
        QCOMPARE(g_writes, 10);
        files.forget();
        QVERIFY(files.write(books(150, 0, 5, 0, 1, 3)));
        QCOMPARE(g_writes, 14);
        StoreFile::setCutOff(nullptr);
    }

    // Whatever the game did not write is damage, never a figure to pay from; a file as an
    // older game wrote it (no Change, no check value) is told apart.
    void readStrictly_data()
    {
        QTest::addColumn<std::function<QByteArray(QByteArray)>>("edit");
        QTest::addColumn<State>("state");
        using Edit = std::function<QByteArray(QByteArray)>;
        const auto replaced = [](const char *from, const char *to) -> Edit {
            return [=](QByteArray b) { return b.replace(from, to); };
        };
        const auto unsealed = [](QByteArray b) { return b.left(b.indexOf("Change=")); };
        QTest::newRow("as written") << Edit([](QByteArray b) { return b; }) << State::Sealed;
        QTest::newRow("a figure raised") << replaced("CredIn=1000", "CredIn=9000") << State::Damaged;
        QTest::newRow("the change set back") << replaced("Change=3", "Change=2") << State::Damaged;
        QTest::newRow("cut off") << Edit([](QByteArray b) { return b.left(b.size() - 5); }) << State::Damaged;
        QTest::newRow("an older game's") << Edit(unsealed) << State::Unsealed;
        QTest::newRow("an older game's, a key missing")
            << Edit([=](QByteArray b) { return unsealed(b).replace("CredOut=290\n", ""); }) << State::Damaged;
        QTest::newRow("an older game's, a figure below 0")
            << Edit([=](QByteArray b) { return unsealed(b).replace("CredOut=290", "CredOut=-99000"); })
            << State::Damaged;
        QTest::newRow("an older game's, leading digits")
            << Edit([=](QByteArray b) { return unsealed(b).replace("CredOut=290", "CredOut=290x"); }) << State::Damaged;
        QTest::newRow("an older game's, a key twice")
            << Edit([=](QByteArray b) { return unsealed(b) + "CredIn=5000\n"; }) << State::Damaged;
        QTest::newRow("an older game's, a section added")
            << Edit([=](QByteArray b) { return unsealed(b) + "[more]\nCredIn=5000\n"; }) << State::Damaged;
        QTest::newRow("the check value alone taken out")
            << Edit([](QByteArray b) { return b.left(b.indexOf("Check=")); }) << State::Damaged;
        QTest::newRow("larger than 1 MB")
            << Edit([](QByteArray b) { return b + QByteArray(2 << 20, '\n'); }) << State::Damaged;
    }
    void readStrictly()
    {
        QFETCH(std::function<QByteArray(QByteArray)>, edit);
        QFETCH(State, state);
        MeterFiles files;
        QVERIFY(files.write(books(1000, 290, 10, 45, 17, 3)));
        writeAll(MeterFiles::creditsPath(), edit(readAll(MeterFiles::creditsPath())));
        const MeterReading r = MeterFiles::read();
        QCOMPARE(r.credits.state, state);
        QCOMPARE(r.games.state, State::Sealed);
        if (state == State::Damaged) {
            QVERIFY(!r.damage().isEmpty());
            QCOMPARE(r.damaged(), QStringList {MeterFiles::creditsPath()});
            QCOMPARE(r.totals.in, 0); // nothing of it is taken
        } else {
            QCOMPARE(r.totals.in, 1000);
        }
    }

    // A link planted at a meter file's name is not read through, and never written through.
    void plantedLinkIsNotFollowed()
    {
        const QString target = m_folder + QStringLiteral("/../precious.txt");
        writeAll(target, "keep me");
        QVERIFY(QFile::link(target, MeterFiles::creditsPath()));
        QCOMPARE(MeterFiles::read().credits.state, State::Damaged);
        MeterFiles files;
        QVERIFY(!files.write(books(1, 0, 0, 0, 0, 1)));
        QCOMPARE(readAll(target), QByteArray("keep me"));
        QVERIFY(QFileInfo(MeterFiles::creditsPath()).isSymLink());
    }

    // Nothing there is nothing: no figure, no damage.
    void missingFilesAreNone()
    {
        const MeterReading r = MeterFiles::read();
        QVERIFY(!r.present());
        QCOMPARE(r.credits.state, State::Missing);
        QCOMPARE(r.totals, MeterFigures {});
        QVERIFY(r.damage().isEmpty());
    }

private:
    QString m_folder;
};

int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    TestConfigFolder configHome;
    QCoreApplication app(argc, argv);
    TestMeterFiles test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_meterfiles.moc"
