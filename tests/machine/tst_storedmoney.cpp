// SPDX-License-Identifier: MIT
// Stored money on real files: a folder or a file that cannot be written stops what moves
// money until a write succeeds, and figures edited by hand never make or lose credits.
#include "storedfiles.h"

#include "support/configfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <QSignalSpy>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>

namespace {
enum class Setup { Idle, InFlight };

// One action that moves money or an outcome, from a state set up beforehand.
struct StoredAction
{
    const char *name;
    std::function<void(Machine &)> setup;
    std::function<void(Machine &)> action;
};

void upToAWin(Machine &m)
{
    QVERIFY(m.session.addCredits(1000));
    m.play(Line1Pays2, 5); // 995 and 10 to collect, the double-up offered
}

void guessRed(Machine &m, bool win)
{
    m.random.push(win ? 0.6 : 0.1); // a heart, or a spade
    m.session.guessColour(1);
}

const QList<StoredAction> &storedActions()
{
    static const QList<StoredAction> all = {
        {"add credits", upToAWin, [](Machine &m) { m.session.addCredits(100); }},
        {"take out", upToAWin, [](Machine &m) { m.session.takeOutCredits(); }},
        {"type switch", upToAWin, [](Machine &m) { m.session.setGameType(GameRules::GameTypePercent); }},
        {"collect the win and start", upToAWin,
         [](Machine &m) {
             m.script(NoWin);
             m.session.playGame();
         }},
        {"start",
         [](Machine &m) {
             QVERIFY(m.session.addCredits(1000));
             m.play(NoWin);
         },
         [](Machine &m) {
             m.script(Line1Pays2);
             m.session.playGame();
         }},
        {"end of a game",
         [](Machine &m) {
             QVERIFY(m.session.addCredits(1000));
             QVERIFY(m.start(Line1Pays2, 5));
             QVERIFY(SessionClock::spin(m.session, m.clock));
         },
         [](Machine &m) { m.clock.advanceMs(GameSession::EndPauseMs + 1); }},
        {"double-up", upToAWin, [](Machine &m) { m.session.beginDoubleUp(); }},
        {"a guess",
         [](Machine &m) {
             upToAWin(m);
             QVERIFY(m.session.beginDoubleUp());
         },
         [](Machine &m) { guessRed(m, true); }},
        {"take win",
         [](Machine &m) {
             upToAWin(m);
             QVERIFY(m.session.beginDoubleUp());
             guessRed(m, true);
             QVERIFY(SessionClock::revealCard(m.session, m.clock));
         },
         [](Machine &m) { m.session.takeWin(); }},
        {"a lost guess ending the double-up",
         [](Machine &m) {
             upToAWin(m);
             QVERIFY(m.session.beginDoubleUp());
             guessRed(m, false);
             m.clock.advanceMs(DoubleUpGamble::RevealMs + 1);
         },
         [](Machine &m) { m.clock.advanceMs(DoubleUpGamble::ResultMs + 1); }},
    };
    return all;
}
enum class Fault { ReadOnlyFolder, ReadOnlyFile, FullDisk };
enum class Damage { Nul, CutOff, LeadingDigits, NoBooks, NoCheck, ExtraSection, HeldRaised, Figures };

// The text of a stored file with one kind of damage done to it.
QByteArray damagedText(QByteArray text, Damage damage)
{
    const auto drop = [&](const QByteArray &from, const QByteArray &to) {
        const qsizetype start = text.indexOf(from);
        const qsizetype end = to.isEmpty() ? text.size() : text.indexOf(to, start + 1);
        text.remove(start, end - start);
    };
    switch (damage) {
    case Damage::Nul:
        text.replace("CredIn=1000", QByteArray("CredIn=1\0"
                                               "000",
                                               11));
        break;
    case Damage::CutOff: text.truncate(text.indexOf("CredPlayed=") + 11); break;
    case Damage::LeadingDigits: text.replace("CredIn=1000", "CredIn=10O0"); break;
    case Damage::NoBooks:
        drop("[books]", "\n[");
        text.replace("Balance=995", "Balance=2000000000");
        break;
    case Damage::NoCheck: drop("Check=", "\n"); break;
    case Damage::ExtraSection: text += "\n[game]\nStake=200\nLines=10\nBet=20\nStops=1 1 1 1 1\n"; break;
    case Damage::HeldRaised:
        text.replace("UncollectedWin=10\n", "UncollectedWin=100000\n");
        text.replace("Held=10\n", "Held=100000\n");
        break;
    case Damage::Figures: text.replace("\n[figures]\nGames=1\n", "\n[figures]\nGames=9\n"); break;
    }
    return text;
}

bool isRoot()
{
    return ::geteuid() == 0;
}
} // namespace

class TestStoredMoney : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;
    QString m_folder;
    bool m_mounted = false;
    QStringList m_bound;

    QString machineIni() const { return m_folder + QStringLiteral("/Machine.ini"); }
    QString metersIni() const { return m_folder + QStringLiteral("/Ostravel.ini"); }

    // A tmpfs of its own for the files, so that it can be made read-only or full.
    bool mountFolder(const char *options)
    {
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options) != 0)
            return false;
        m_mounted = true;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        m_folder = m_config.path() + QStringLiteral("/farrowind");
        QCOMPARE(MachineStore::folder(), m_folder);
    }

    void init()
    {
        for (const QString &path : std::as_const(m_bound))
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
        m_bound.clear();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        m_mounted = false;
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
    }

    void cleanupTestCase() { init(); }

    // Machine.ini and the meter files are two witnesses of the same books. Whichever is
    // damaged (a figure that does not read whole, a file cut off, an edit its check value
    // does not fit, a section missing or added) loses: the other's figures are used, no meter
    // goes down, and the damaged file is kept under a dated name before it is replaced. When
    // both are damaged nothing is taken up or written, and play stays stopped.
    void damagedWitness_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("file"); // Machine.ini, Ostravel.ini or both
        QTest::addColumn<Damage>("damage");
        const QString m = QStringLiteral("Machine.ini"), o = QStringLiteral("Ostravel.ini"), b = QStringLiteral("both");
        QTest::newRow("Machine.ini: NUL in a figure") << Setup::Idle << m << Damage::Nul;
        QTest::newRow("Machine.ini: NUL in a figure, in flight") << Setup::InFlight << m << Damage::Nul;
        QTest::newRow("Machine.ini: cut off") << Setup::Idle << m << Damage::CutOff;
        QTest::newRow("Machine.ini: leading digits") << Setup::Idle << m << Damage::LeadingDigits;
        QTest::newRow("Machine.ini: no [books], balance raised") << Setup::Idle << m << Damage::NoBooks;
        QTest::newRow("Machine.ini: no check value") << Setup::InFlight << m << Damage::NoCheck;
        QTest::newRow("Machine.ini: a game added") << Setup::Idle << m << Damage::ExtraSection;
        QTest::newRow("Machine.ini: win and books raised together") << Setup::Idle << m << Damage::HeldRaised;
        QTest::newRow("Machine.ini: the player's figures") << Setup::Idle << m << Damage::Figures;
        QTest::newRow("Ostravel.ini: NUL in a figure") << Setup::Idle << o << Damage::Nul;
        QTest::newRow("Ostravel.ini: NUL in a figure, in flight") << Setup::InFlight << o << Damage::Nul;
        QTest::newRow("Ostravel.ini: cut off") << Setup::Idle << o << Damage::CutOff;
        QTest::newRow("Ostravel.ini: leading digits") << Setup::Idle << o << Damage::LeadingDigits;
        QTest::newRow("both: NUL") << Setup::Idle << b << Damage::Nul;
        QTest::newRow("both: cut off") << Setup::InFlight << b << Damage::CutOff;
    }
    void damagedWitness()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, file);
        QFETCH(Damage, damage);
        {
            // 1000 in and a game at 5 that pays 10: ended with the win to collect, or in flight.
            Machine a;
            QVERIFY(a.session.addCredits(1000));
            if (setup == Setup::Idle)
                a.play(Line1Pays2, 5);
            else
                QVERIFY(a.start(Line1Pays2, 5));
        }
        using namespace StoredSettings;
        const QStringList keys {CredIn, CredOut, CredPlayed, CredWon};
        QMap<QString, qint64> metersBefore;
        {
            const Machine look(false);
            for (const QString &key : keys)
                metersBefore[key] = look.meter(key);
        }
        QStringList damaged;
        if (file != QLatin1String("Ostravel.ini"))
            damaged << machineIni();
        if (file != QLatin1String("Machine.ini"))
            damaged << metersIni();
        QMap<QString, QByteArray> damagedBytes;
        for (const QString &path : std::as_const(damaged)) {
            damagedBytes[path] = damagedText(readFile(path), damage);
            writeFile(path, damagedBytes[path]);
        }

        Machine b;
        if (damaged.size() == 2) {
            // Neither can be believed: nothing taken up, nothing written, play stopped.
            QCOMPARE(b.m().balance(), 0);
            QVERIFY(!b.session.spinning());
            QVERIFY(!b.session.canMoveMoney());
            QVERIFY(!b.session.addCredits(100));
            QVERIFY2(b.storeFailures.value(0).contains(QStringLiteral("neither")),
                     qPrintable(b.storeFailures.value(0)));
            for (const QString &path : std::as_const(damaged))
                QCOMPARE(readFile(path), damagedBytes[path]);
            QVERIFY(QDir(m_folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());
            return;
        }
        const bool fileWins = file == QLatin1String("Ostravel.ini");
        QVERIFY2(b.notices.join(u' ').contains(QStringLiteral("damaged")), qPrintable(b.notices.join(u'|')));
        QCOMPARE(b.session.spinning(), fileWins && setup == Setup::InFlight);
        b.finish();
        // The meters give 995 either way; the win of 10 counts only where Machine.ini is believed.
        QCOMPARE(b.m().balance(), 995);
        QCOMPARE(b.m().uncollectedWin(), fileWins ? 10 : 0);
        QCOMPARE(b.books(), b.m().balance());
        QVERIFY(b.metersFollowBooks());
        for (const QString &key : keys)
            QVERIFY2(b.meter(key) >= metersBefore[key], qPrintable(key));
        const QString name = QFileInfo(damaged.first()).fileName();
        const QStringList kept = QDir(m_folder).entryList({name + QStringLiteral(".damaged-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(m_folder + u'/' + kept.first()), damagedBytes[damaged.first()]);
        // Started once more, the mended files are believed as they stand.
        Machine c;
        QVERIFY(c.notices.isEmpty());
        QCOMPARE(c.m().balance(), 995);
    }

    // Neither witness can be believed (Machine.ini and Games.ini are damaged): the player
    // chooses, and every old file is kept. Keeping the meters' figures keeps those that pass
    // their check value: Ostravel.ini's.
    void playerChoosesWhenNeitherHolds_data()
    {
        QTest::addColumn<bool>("keepMeters");
        QTest::addColumn<qint64>("balance");
        QTest::newRow("keep the meters' figures") << true << qint64(1000 - 5);
        QTest::newRow("start again at 0") << false << qint64(0);
    }
    void playerChoosesWhenNeitherHolds()
    {
        QFETCH(bool, keepMeters);
        QFETCH(qint64, balance);
        {
            Machine a;
            QVERIFY(a.session.addCredits(1000));
            a.play(Line1Pays2, 5);
        }
        QMap<QString, QByteArray> old;
        for (const QString &path : {machineIni(), metersIni(), m_folder + QStringLiteral("/Games.ini")}) {
            old[path] = path == metersIni() ? readFile(path) : readFile(path).replace("=", "=x");
            writeFile(path, old[path]);
        }
        Machine b;
        QVERIFY(b.session.storedFilesUntrusted());
        QVERIFY(!b.session.canMoveMoney());
        QVERIFY(keepMeters ? b.session.keepMeterFigures() : b.session.startAgainAtZero());
        QVERIFY(!b.session.storedFilesUntrusted());
        QVERIFY(b.session.canMoveMoney());
        QCOMPARE(b.m().balance(), balance);
        QCOMPARE(b.books(), balance);
        QVERIFY(b.metersFollowBooks());
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            const QString name = QFileInfo(it.key()).fileName();
            const QStringList kept = QDir(m_folder).entryList({name + QStringLiteral(".damaged-*")}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readFile(m_folder + u'/' + kept.first()), it.value());
        }
        QVERIFY(b.session.addCredits(100));
        Machine c;
        QVERIFY(c.notices.isEmpty());
        QCOMPARE(c.m().balance(), balance + 100);
    }

    // Hand edits of the stored files: of one file, or of one with the other deleted or
    // damaged. None of them pays a credit, whichever way the player answers at the start,
    // and every file found wrong is told and kept as it was.
    void noEditPays_data()
    {
        QTest::addColumn<std::function<void(const QString &)>>("edit");
        using Edit = std::function<void(const QString &)>;
        const auto edited = [](const QString &path, const std::function<QByteArray(QByteArray)> &change) {
            writeFile(path, change(readFile(path)));
        };
        const auto firstFormat = [=](const QString &folder) {
            edited(folder + QStringLiteral("/Machine.ini"), [](QByteArray b) {
                b = b.left(b.indexOf("\n[figures]") + 1) + b.mid(b.indexOf("\n[history]") + 1);
                b.remove(b.indexOf("Check="), b.indexOf('\n', b.indexOf("Check=")) - b.indexOf("Check=") + 1);
                b.remove(b.indexOf("Format="), b.indexOf('\n', b.indexOf("Format=")) - b.indexOf("Format=") + 1);
                return b.replace("Balance=980", "Balance=99980").replace("CredIn=1000", "CredIn=100000");
            });
        };
        const auto creditsRaised = [=](const QString &folder) {
            edited(folder + QStringLiteral("/Ostravel.ini"),
                   [](QByteArray b) { return b.replace("CredIn=1000", "CredIn=100000"); });
        };
        QTest::newRow("Machine.ini made first format, its balance and books raised") << Edit(firstFormat);
        QTest::newRow("the same, the meter files deleted") << Edit([=](const QString &folder) {
            firstFormat(folder);
            QFile::remove(folder + QStringLiteral("/Ostravel.ini"));
            QFile::remove(folder + QStringLiteral("/Games.ini"));
        });
        QTest::newRow("CredIn raised, Machine.ini deleted") << Edit([=](const QString &folder) {
            creditsRaised(folder);
            QFile::remove(folder + QStringLiteral("/Machine.ini"));
        });
        QTest::newRow("CredIn raised, a byte of Machine.ini changed") << Edit([=](const QString &folder) {
            creditsRaised(folder);
            edited(folder + QStringLiteral("/Machine.ini"),
                   [](QByteArray b) { return b.replace("Lines=1", "Lines=3"); });
        });
        QTest::newRow("CredOut below 0, Machine.ini emptied") << Edit([=](const QString &folder) {
            edited(folder + QStringLiteral("/Ostravel.ini"),
                   [](QByteArray b) { return b.replace("CredOut=0", "CredOut=-99000"); });
            writeFile(folder + QStringLiteral("/Machine.ini"), {});
        });
        QTest::newRow("CredIn raised and its check value taken out, Machine.ini deleted")
            << Edit([=](const QString &folder) {
                   edited(folder + QStringLiteral("/Ostravel.ini"), [](QByteArray b) {
                       return b.left(b.indexOf("Change=")).replace("CredIn=1000", "CredIn=100000");
                   });
                   QFile::remove(folder + QStringLiteral("/Machine.ini"));
               });
        QTest::newRow("an older Machine.ini put back") << Edit([](const QString &folder) {
            QFile::remove(folder + QStringLiteral("/Machine.ini"));
            QVERIFY(QFile::copy(folder + QStringLiteral("/older"), folder + QStringLiteral("/Machine.ini")));
        });
    }
    void noEditPays()
    {
        QFETCH(std::function<void(const QString &)>, edit);
        for (const bool keepMeters : {true, false}) {
            init();
            {
                // 1000 in, a game at 20 that pays nothing: the player holds 980.
                Machine a;
                QVERIFY(a.session.addCredits(1000));
                QVERIFY(QFile::copy(machineIni(), m_folder + QStringLiteral("/older")));
                QVERIFY(a.session.chooseBet(20));
                a.play(NoWin, 20);
                QCOMPARE(a.session.creditsHeld(), 980);
            }
            edit(m_folder);
            QFile::remove(m_folder + QStringLiteral("/older"));
            QMap<QString, QByteArray> edited;
            for (const QString &name : QDir(m_folder).entryList(
                     {QStringLiteral("Machine.ini"), QStringLiteral("Ostravel.ini"), QStringLiteral("Games.ini")},
                     QDir::Files))
                edited[name] = readFile(m_folder + u'/' + name);
            Machine b;
            const QString told = (b.notices + b.storeFailures).join(u'|');
            if (b.session.storedFilesUntrusted()) {
                QCOMPARE(b.session.creditsHeld(), 0);
                QVERIFY(!b.session.addCredits(1));
                QVERIFY(keepMeters ? b.session.keepMeterFigures() : b.session.startAgainAtZero());
            }
            QVERIFY2(b.session.creditsHeld() <= 980,
                     qPrintable(QString::number(b.session.creditsHeld()) + u' ' + told));
            QVERIFY2(!told.isEmpty(), "the edit went untold");
            // Every file the start did not believe is kept under a dated name, as it was.
            for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
                if (readFile(m_folder + u'/' + it.key()) == it.value())
                    continue;
                const QStringList kept =
                    QDir(m_folder).entryList({it.key() + QStringLiteral(".damaged-*")}, QDir::Files);
                QVERIFY2(kept.size() == 1, qPrintable(it.key()));
                QCOMPARE(readFile(m_folder + u'/' + kept.first()), it.value());
            }
            Machine c;
            QVERIFY(c.session.creditsHeld() <= 980);
        }
    }

    // The double-up's previous cards are the stored ones: a restart shows them again.
    void previousCardsComeBack()
    {
        QList<int> cards;
        {
            Machine a;
            upToAWin(a);
            QVERIFY(a.session.beginDoubleUp());
            guessRed(a, true);
            QVERIFY(SessionClock::revealCard(a.session, a.clock));
            guessRed(a, false);
            QVERIFY(SessionClock::revealCard(a.session, a.clock));
            cards = a.session.doubleUp().cardsDrawn();
        }
        QCOMPARE(cards, (QList<int> {CardGamble::Hearts, CardGamble::Spades}));
        Machine b;
        QCOMPARE(b.session.doubleUp().cardsDrawn(), cards);
    }

    // The plot's last point is its game's, double-up included, and stays so after a restart.
    void plotFollowsTheDoubleUp()
    {
        {
            Machine a;
            upToAWin(a);
            QVERIFY(a.session.beginDoubleUp());
            guessRed(a, true);
            SessionClock::revealCard(a.session, a.clock);
            QVERIFY(a.session.takeWin());
            QCOMPARE(a.session.sessionHistory().points().last().net, a.session.sessionFigures().net());
            QCOMPARE(a.session.sessionFigures().net(), 15); // 10 won, doubled, less 5 played
        }
        Machine b;
        QCOMPARE(b.session.sessionHistory().points().last().net, 15);
    }

    // A Machine.ini far larger than the game ever writes is damaged, not read: the meter
    // files give the credits, and the file is kept whole under its dated name.
    void oversizedFileIsNotRead()
    {
        {
            Machine a;
            QVERIFY(a.session.addCredits(1000));
        }
        QByteArray junk = readFile(machineIni());
        junk += QByteArray(2 * MachineStore::MaxFileSize, 'x');
        writeFile(machineIni(), junk);
        Machine b;
        QCOMPARE(b.m().balance(), 1000);
        QVERIFY2(b.notices.join(u' ').contains(QStringLiteral("larger than 1 MB")), qPrintable(b.notices.join(u'|')));
        const QStringList kept = QDir(m_folder).entryList({QStringLiteral("Machine.ini.damaged-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QFileInfo(m_folder + u'/' + kept.first()).size(), junk.size());
        QVERIFY(QFileInfo(machineIni()).size() < 8192);
    }

    // A link planted where the temporary file goes is refused: the file it points to is
    // never written, and nothing moves.
    void plantedLinkIsRefused()
    {
        Machine a;
        QVERIFY(a.session.addCredits(1000));
        const QString target = m_config.path() + QStringLiteral("/precious.txt");
        writeFile(target, "keep me");
        QVERIFY(QFile::link(target, machineIni() + QStringLiteral(".new")));
        QVERIFY(!a.session.addCredits(100));
        QCOMPARE(a.m().balance(), 1000);
        QCOMPARE(readFile(target), QByteArray("keep me"));
        QVERIFY(QFileInfo(machineIni() + QStringLiteral(".new")).isSymLink());
    }

    // A link planted at any stored file's name, before a start or during a run, is never
    // read or written through: the file it points to is left exactly as it was.
    void plantedLinkAtEveryStoredName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("beforeTheStart");
        for (const char *name : {"Machine.ini", "Ostravel.ini", "Games.ini", "Plot.log"}) {
            QTest::addRow("%s, before the start", name) << QString::fromLatin1(name) << true;
            QTest::addRow("%s, during a run", name) << QString::fromLatin1(name) << false;
        }
    }
    void plantedLinkAtEveryStoredName()
    {
        QFETCH(QString, name);
        QFETCH(bool, beforeTheStart);
        const QString target = m_config.path() + QStringLiteral("/precious.txt");
        writeFile(target, "keep me");
        const QString path = m_folder + u'/' + name;
        const auto plant = [&] {
            QFile::remove(path);
            QVERIFY(QFile::link(target, path));
        };
        {
            Machine a;
            QVERIFY(a.session.addCredits(1000));
            a.play(Line1Pays2, 5);
            if (!beforeTheStart) {
                plant();
                QVERIFY(a.session.addCredits(100) || !a.session.canMoveMoney());
                a.script(NoWin);
                a.session.playGame();
                a.finish();
            }
        }
        if (beforeTheStart)
            plant();
        Machine b;
        b.session.addCredits(100);
        b.script(NoWin);
        b.session.playGame();
        b.finish();
        QCOMPARE(readFile(target), QByteArray("keep me"));
        // Nothing was made: at most what came in, the game's win of 10 with it.
        QVERIFY(b.session.creditsHeld() <= 1000 + 100 + 100 + 10);
        QCOMPARE(b.books(), b.m().balance());
    }

    // The folder deleted while the game runs: play stops with the store's message, and the
    // folder is not made again, where a second copy could take a lock of its own.
    void folderDeletedDuringARun()
    {
        Machine a;
        QVERIFY(a.session.addCredits(1000));
        QVERIFY(QDir(m_folder).removeRecursively());
        a.script(NoWin);
        QVERIFY(!a.session.playGame());
        QVERIFY(!a.session.spinning());
        QCOMPARE(a.m().balance(), 1000);
        QVERIFY2(a.storeFailures.value(0).contains(QStringLiteral("No such file or directory")),
                 qPrintable(a.storeFailures.value(0)));
        a.clock.advanceMs(GameSession::StoreRetryMs);
        QVERIFY(!QFileInfo::exists(m_folder));
        QVERIFY(!a.session.canMoveMoney());
    }

    // The meter files are written by the game's own writer and read through QSettings, which
    // keeps a file whose size and time look unchanged: each write still reads back as written,
    // however quickly the next one comes.
    void meterWritesReadBackAtOnce()
    {
        Machine m;
        QVERIFY(m.session.addCredits(1000));
        MachineStore store;
        MeterTotals books = m.session.accounts().books();
        for (int n = 1; n <= 9; ++n) {
            books.out = n;
            QVERIFY(store.saveMeters(books));
            QCOMPARE(m.meter(StoredSettings::CredOut), n);
        }
    }

    // A meter file left behind Machine.ini: one change behind is a kill between the two
    // writes, completed without a word; further behind, it is damage, kept and told. Either
    // way the books give the balance and the meter files follow them.
    void meterLeftBehind_data()
    {
        QTest::addColumn<int>("behind");
        QTest::newRow("one change") << 1;
        QTest::newRow("two changes") << 2;
    }
    void meterLeftBehind()
    {
        QFETCH(int, behind);
        QByteArray left;
        {
            Machine a;
            QVERIFY(a.session.addCredits(1000));
            for (int n = 0; n < 2; ++n) {
                if (n == 2 - behind)
                    left = readFile(metersIni());
                QVERIFY(a.session.addCredits(100));
            }
        }
        writeFile(metersIni(), left);
        Machine b;
        QCOMPARE(b.m().balance(), 1200);
        QVERIFY(b.metersFollowBooks());
        const QStringList kept = QDir(m_folder).entryList({QStringLiteral("Ostravel.ini.damaged-*")}, QDir::Files);
        if (behind == 1) {
            QVERIFY2(b.notices.isEmpty(), qPrintable(b.notices.join(u'|')));
            QVERIFY(kept.isEmpty());
        } else {
            QVERIFY2(b.notices.join(u' ').contains(QStringLiteral("damaged")), qPrintable(b.notices.join(u'|')));
            QCOMPARE(kept.size(), 1);
        }
    }

    // A meter file edited beside sound books fails its check value: it is kept, told, and set
    // again from the books, which give the balance.
    void meterEditedBesideSoundBooks()
    {
        {
            Machine a;
            QVERIFY(a.session.addCredits(1000));
            a.play(Line1Pays2, 5);
        }
        editIni(metersIni(), QStringLiteral("meters"), QStringLiteral("CredIn"), QStringLiteral("5000"));
        Machine b;
        QVERIFY2(b.notices.join(u' ').contains(QStringLiteral("damaged")), qPrintable(b.notices.join(u'|')));
        QCOMPARE(b.m().balance(), 995);
        QCOMPARE(b.m().uncollectedWin(), 10);
        QCOMPARE(b.meter(StoredSettings::CredIn), 1000);
        QCOMPARE(QDir(m_folder).entryList({QStringLiteral("Ostravel.ini.damaged-*")}, QDir::Files).size(), 1);
    }

    // The store fails in the middle of an action (nothing can be made where Machine.ini.new
    // goes): the action is refused, nothing in memory moves, nothing is told or shown, and a
    // kill afterwards finds the files exactly as they were before it.
    void storeFailingDuringAnActionMovesNothing_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(storedActions().size()); ++i)
            QTest::newRow(storedActions()[i].name) << i;
    }
    void storeFailingDuringAnActionMovesNothing()
    {
        QFETCH(int, index);
        const StoredAction &step = storedActions()[index];
        const QStringList files {machineIni(), metersIni(), m_folder + QStringLiteral("/Games.ini")};
        QList<QByteArray> before;
        {
            Machine a;
            step.setup(a);
            if (QTest::currentTestFailed())
                return;
            const MachineState::Figures figures = a.m().figures();
            const QList<GameRecord> history = a.session.accounts().history();
            const qint64 played = a.session.allTimeFigures().played;
            for (const QString &file : files)
                before << readFile(file);
            QVERIFY(QDir().mkdir(machineIni() + QStringLiteral(".new")));

            QSignalSpy changed(&a.m(), &MachineState::changed);
            QSignalSpy spun(&a.session, &GameSession::spinStarted);
            QSignalSpy ended(&a.session, &GameSession::gameEnded);
            QSignalSpy guessed(&a.session.doubleUp(), &DoubleUpGamble::guessed);
            QSignalSpy gambleEnded(&a.session.doubleUp(), &DoubleUpGamble::ended);
            step.action(a);
            QVERIFY(a.m().figures() == figures);
            QCOMPARE(a.session.accounts().history().size(), history.size());
            if (!history.isEmpty())
                QCOMPARE(a.session.accounts().history().last().guesses.size(), history.last().guesses.size());
            QCOMPARE(a.session.allTimeFigures().played, played);
            QCOMPARE(changed.size(), 0);
            QCOMPARE(spun.size(), 0);
            QCOMPARE(ended.size(), 0);
            QCOMPARE(guessed.size(), 0);
            QCOMPARE(gambleEnded.size(), 0);
            QVERIFY(!a.session.canMoveMoney());
            QVERIFY2(a.storeFailures.value(0).contains(QStringLiteral("Is a directory")),
                     qPrintable(a.storeFailures.value(0)));
            // The run ends here, as a kill would end it.
        }
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(readFile(files[i]), before[i]);
    }

    // The store of what the start found fails: nothing found is shown, nothing moves, and it
    // is all taken up once a retry can store it.
    void storeFailingAtTheStartWaitsForARetry()
    {
        {
            Machine a;
            upToAWin(a);
            QVERIFY(a.session.beginDoubleUp());
            guessRed(a, true);
            QVERIFY(SessionClock::revealCard(a.session, a.clock));
        }
        const QByteArray left = readFile(machineIni());
        QVERIFY(QDir().mkdir(machineIni() + QStringLiteral(".new")));
        Machine b;
        // What the files hold is shown, the double-up as the start settles it, and nothing
        // moves or is told until that is stored.
        QCOMPARE(b.m().balance(), 995);
        QCOMPARE(b.m().uncollectedWin(), 20);
        QVERIFY(b.notices.isEmpty());
        QVERIFY(!b.session.canMoveMoney());
        QVERIFY(!b.session.addCredits(100));
        QVERIFY(!b.session.storeNow());
        QCOMPARE(readFile(machineIni()), left);

        QVERIFY(QDir().rmdir(machineIni() + QStringLiteral(".new")));
        b.clock.advanceMs(GameSession::StoreRetryMs);
        QVERIFY(b.session.canMoveMoney());
        QCOMPARE(b.m().balance(), 995);
        QCOMPARE(b.m().uncollectedWin(), 20); // the double-up taken at its amount
        QCOMPARE(b.notices, QStringList {QStringLiteral("An interrupted double-up was taken")});
        QCOMPARE(b.books(), 995);
    }

    // Wins held back at the balance's top are kept whole across a restart.
    void uncollectedWinAboveTheTopIsKept()
    {
        const qint64 top = MachineState::BalanceTop;
        MachineSnapshot s;
        s.balance = top;
        s.uncollectedWin = 3'000'000'000;
        MeterTotals books;
        books.in = top;
        books.held = s.uncollectedWin;
        s.meters = books;
        MachineStore store;
        QVERIFY(store.save(s));
        Machine a;
        QVERIFY(a.notices.isEmpty());
        QCOMPARE(a.m().balance(), top);
        QCOMPARE(a.m().uncollectedWin(), qint64(3'000'000'000));
        a.session.takeOutCredits();
        QCOMPARE(a.meter(StoredSettings::CredOut), top + 3'000'000'000);
        QCOMPARE(a.books(), 0);
    }

    // Started on a folder that cannot be written: the game shows what it holds, tells why
    // nothing can be stored, and moves no money; nothing is written.
    void readOnlyFolderAtTheStart()
    {
        const QByteArray folder = QFile::encodeName(m_folder);
        if (isRoot() && !mountFolder("size=1m"))
            QFAIL(qPrintable(QStringLiteral("no tmpfs can be mounted here: %1").arg(std::strerror(errno))));
        {
            Machine a;
            QVERIFY(a.session.addCredits(1000));
            a.play(Line1Pays2, 5);
        }
        const QByteArray stored = readFile(machineIni());
        if (isRoot())
            QVERIFY(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
        else
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
        Machine b;
        QCOMPARE(b.m().balance(), 995);
        QCOMPARE(b.m().uncollectedWin(), 10);
        QVERIFY(!b.session.canMoveMoney());
        QVERIFY2(b.session.shownNotice().contains(isRoot() ? QStringLiteral("Read-only file system")
                                                           : QStringLiteral("Permission denied")),
                 qPrintable(b.session.shownNotice()));
        QVERIFY(!b.session.addCredits(100));
        b.script(NoWin);
        QVERIFY(!b.session.playGame());
        QCOMPARE(b.m().balance(), 995);
        QCOMPARE(readFile(machineIni()), stored);
        if (isRoot())
            QVERIFY(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT, nullptr) == 0);
        else
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        b.clock.advanceMs(GameSession::StoreRetryMs);
        QVERIFY(b.session.canMoveMoney());
    }

    // The folder or the file cannot be written, or the disk is full: nothing that moves money
    // is allowed and the player is told where and why, until a write succeeds again.
    void failedStoreStopsMoney_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder")
            << Fault::ReadOnlyFolder
            << (isRoot() ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied"));
        QTest::newRow("read-only Machine.ini")
            << Fault::ReadOnlyFile
            << (isRoot() ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied"));
        QTest::newRow("full disk") << Fault::FullDisk << QStringLiteral("No space left on device");
    }
    void failedStoreStopsMoney()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        const QByteArray folder = QFile::encodeName(m_folder);
        if (isRoot()) {
            // Root writes through any permission: only a file system of its own can refuse.
            if (!mountFolder(fault == Fault::FullDisk ? "size=64k" : "size=1m"))
                QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here: %1").arg(std::strerror(errno))));
        } else if (fault == Fault::FullDisk) {
            QSKIP("a full file system needs a tmpfs of its own, which only root can mount; CI runs as root");
        }

        Machine a;
        QVERIFY(a.session.addCredits(1000));
        a.play(Line1Pays2, 5);
        QCOMPARE(a.m().balance(), 995);

        QString filler = m_folder + QStringLiteral("/filler");
        switch (fault) {
        case Fault::ReadOnlyFolder:
            if (isRoot())
                QVERIFY(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
            else
                QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Fault::ReadOnlyFile:
            if (isRoot()) {
                const QByteArray file = QFile::encodeName(machineIni());
                QVERIFY(::mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr) == 0);
                m_bound << machineIni();
                QVERIFY(::mount(nullptr, file.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);
            } else {
                QVERIFY(QFile::setPermissions(machineIni(), QFile::ReadOwner));
            }
            break;
        case Fault::FullDisk: {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(1024, 'x');
            while (fill.write(block) == block.size() && fill.flush()) { }
            break;
        }
        }

        // Adding is refused and nothing is added; the player is told the folder and the reason.
        QVERIFY(!a.session.addCredits(100));
        QCOMPARE(a.m().balance(), 995);
        QVERIFY(!a.session.canMoveMoney());
        QCOMPARE(a.storeFailures.size(), 1);
        QVERIFY2(a.storeFailures.first().contains(m_folder), qPrintable(a.storeFailures.first()));
        QVERIFY2(a.storeFailures.first().contains(reason), qPrintable(a.storeFailures.first()));
        // Nothing else that moves money goes ahead.
        a.script(NoWin);
        QVERIFY(!a.session.playGame());
        QVERIFY(!a.session.beginDoubleUp());
        QVERIFY(!a.session.setGameType(GameRules::GameTypePercent));
        a.session.takeOutCredits();
        QCOMPARE(a.m().balance() + a.m().uncollectedWin(), 1005);
        QVERIFY(!a.session.storeNow());

        // Mended: the next try stores, and play goes on.
        switch (fault) {
        case Fault::ReadOnlyFolder:
            if (isRoot())
                QVERIFY(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT, nullptr) == 0);
            else
                QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            break;
        case Fault::ReadOnlyFile:
            if (isRoot()) {
                QVERIFY(::umount2(QFile::encodeName(machineIni()).constData(), 0) == 0);
                m_bound.clear();
            } else {
                QVERIFY(QFile::setPermissions(machineIni(), QFile::ReadOwner | QFile::WriteOwner));
            }
            break;
        case Fault::FullDisk: QVERIFY(QFile::remove(filler)); break;
        }
        // The store is tried again every two seconds: the first try after the repair works.
        a.clock.advanceMs(GameSession::StoreRetryMs);
        QVERIFY(a.session.canMoveMoney());
        QVERIFY(a.session.addCredits(100));
        a.play(NoWin, 1);
        QCOMPARE(a.m().balance(), 1104);
        QCOMPARE(a.books(), 1104);

        Machine b;
        QCOMPARE(b.m().balance(), 1104);
        QVERIFY(b.metersFollowBooks());
        QVERIFY(b.notices.isEmpty());
    }

    // A meter write that fails after Machine.ini was stored is not lost: the books carry it
    // and the meter is written again once it can be.
    void meterWriteThatFailsIsCarriedByTheBooks()
    {
        if (isRoot() && !mountFolder("size=1m"))
            QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here: %1").arg(std::strerror(errno))));
        Machine a;
        QVERIFY(a.session.addCredits(1000));
        // Only the meter file is made unwritable.
        const QByteArray meters = QFile::encodeName(metersIni());
        if (isRoot()) {
            QVERIFY(::mount(meters.constData(), meters.constData(), nullptr, MS_BIND, nullptr) == 0);
            m_bound << metersIni();
            QVERIFY(::mount(nullptr, meters.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);
        } else {
            QVERIFY(QFile::setPermissions(metersIni(), QFile::ReadOwner));
        }
        // Machine.ini takes the credits in; the meter cannot, and play stops until it can.
        QVERIFY(a.session.addCredits(100));
        QVERIFY(!a.session.canMoveMoney());
        QVERIFY2(a.storeFailures.first().contains(isRoot() ? QStringLiteral("Read-only file system")
                                                           : QStringLiteral("Permission denied")),
                 qPrintable(a.storeFailures.first()));
        QVERIFY(readFile(metersIni()).contains("CredIn=1000\n")); // on disk, whatever QSettings keeps
        if (isRoot()) {
            QVERIFY(::umount2(meters.constData(), 0) == 0);
            m_bound.clear();
        } else {
            QVERIFY(QFile::setPermissions(metersIni(), QFile::ReadOwner | QFile::WriteOwner));
        }
        QVERIFY(a.session.storeNow());
        QVERIFY(readFile(metersIni()).contains("CredIn=1100\n"));
        QCOMPARE(a.books(), 1100);
        QVERIFY(a.metersFollowBooks());
    }
};

QTEST_GUILESS_MAIN(TestStoredMoney)
#include "tst_storedmoney.moc"
