// SPDX-License-Identifier: MIT
// Every write point, cut off: each action that moves money is run in a child process that
// the store stops after its N-th file operation, for every N, and the next start on what it
// left must balance the books and pay nothing twice nor lose anything: what the player holds
// and was paid comes to what it was before the action or after one of its steps, and the
// player's figures agree with the meters.
#include "storedfiles.h"

#include "support/configfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int CutExit = 42;
int g_cutAt = 0;

void cutOff(int count)
{
    if (count == g_cutAt)
        ::_exit(CutExit); // as a kill or a power cut would: nothing more is written
}

using Step = std::function<void(Machine &)>;

struct Action
{
    const char *name;
    Step setup;        // run normally before the action
    QList<Step> steps; // the action, step by step
};

// What the player holds and was paid, and the games counted.
struct Holding
{
    qint64 value = 0;
    qint64 games = 0;
    friend bool operator==(const Holding &, const Holding &) = default;
};

void upToAWin(Machine &m)
{
    QVERIFY(m.session.addCredits(1000));
    m.play(Line1Pays2, 5); // 995 and 10 to collect, the double-up offered
}

Step guess(bool win)
{
    return [win](Machine &m) {
        m.random.push(win ? 0.6 : 0.1); // a heart, or a spade
        QVERIFY(m.session.guessColour(1));
        QVERIFY(SessionClock::revealCard(m.session, m.clock)); // a loss ends the gamble here
    };
}
} // namespace

class TestStoreCutOff : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;
    QTemporaryDir m_baseline;
    QString m_folder;
    int m_cutPoints = 0;

    static void copyFiles(const QString &from, const QString &to)
    {
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
            QFile::copy(f.filePath(), to + u'/' + f.fileName());
    }

    enum class Ran { Completed, CutOff, Failed };

    // Runs the first `steps` steps in a child that the store stops after its cutAt-th file
    // operation (0: never).
    Ran runChild(const Action &action, qsizetype steps, int cutAt)
    {
        copyFiles(m_baseline.path(), m_folder);
        const pid_t child = ::fork();
        if (child == 0) {
            {
                Machine m;
                g_cutAt = cutAt;
                StoreFile::setCutOff(cutAt > 0 ? cutOff : nullptr);
                for (qsizetype i = 0; i < steps; ++i)
                    action.steps[i](m);
            }
            ::_exit(QTest::currentTestFailed() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != CutExit))
            return Ran::Failed;
        return WEXITSTATUS(status) == CutExit ? Ran::CutOff : Ran::Completed;
    }

    // Starts on what the last run left, lets anything in flight end, and checks the books.
    Holding restart(const QString &where)
    {
        Machine m;
        m.finish();
        const MachineState &s = m.session.machine();
        [&] {
            QVERIFY2(
                m.books() == s.balance(),
                qPrintable(where + QStringLiteral(": meters give %1, balance %2").arg(m.books()).arg(s.balance())));
            QVERIFY2(m.metersFollowBooks(), qPrintable(where + QStringLiteral(": the meters are not the books")));
            QVERIFY2(!m.session.spinning(), qPrintable(where));
            // The player's figures are written with the books: each game and each double-up
            // counted once, whatever the cut.
            const PlayFigures &f = m.session.allTimeFigures();
            QVERIFY2(f.games == m.meter(StoredSettings::GamesPlayed) && f.played == m.meter(StoredSettings::CredPlayed)
                         && f.won + f.doubleUpNet == m.meter(StoredSettings::CredWon) + s.uncollectedWin(),
                     qPrintable(where
                                + QStringLiteral(": figures of %1 games, %2 played, %3 won")
                                      .arg(f.games)
                                      .arg(f.played)
                                      .arg(f.won + f.doubleUpNet)));
            // The plot, kept apart, has each game's point once at most, none ahead of the figures.
            const QList<PlayHistory::Point> &points = m.session.accounts().play().history.points();
            for (qsizetype i = 0; i < points.size(); ++i)
                QVERIFY2((i == 0 || points[i].games > points[i - 1].games)
                             && points[i].games <= m.session.sessionFigures().games,
                         qPrintable(where + QStringLiteral(": point %1 of game %2").arg(i).arg(points[i].games)));
        }();
        return {s.balance() + s.uncollectedWin() + m.meter(StoredSettings::CredOut),
                m.meter(StoredSettings::GamesPlayed)};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_baseline.isValid());
        m_folder = MachineStore::folder();
        // The children's warnings about damaged or missing writes are expected.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }

    void everyWritePointCutOff_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(actions().size()); ++i)
            QTest::newRow(actions()[i].name) << i;
    }
    void everyWritePointCutOff()
    {
        QFETCH(int, index);
        const Action &action = actions()[index];
        QDir(m_folder).removeRecursively();
        {
            Machine m;
            if (action.setup)
                action.setup(m);
        }
        copyFiles(m_folder, m_baseline.path());

        // What a run that ends cleanly after each step leaves.
        QList<Holding> allowed;
        for (qsizetype k = 0; k <= action.steps.size(); ++k) {
            QCOMPARE(runChild(action, k, 0), Ran::Completed);
            allowed << restart(QStringLiteral("after %1 steps").arg(k));
        }
        int cut = 0;
        for (int n = 1; n < 100; ++n) {
            const Ran ran = runChild(action, action.steps.size(), n);
            QVERIFY(ran != Ran::Failed);
            if (ran == Ran::Completed)
                break; // the action needs fewer operations than n
            const Holding found = restart(QStringLiteral("cut after operation %1").arg(n));
            QVERIFY2(allowed.contains(found),
                     qPrintable(QStringLiteral("cut after operation %1: held and paid %2, games %3")
                                    .arg(n)
                                    .arg(found.value)
                                    .arg(found.games)));
            ++cut;
        }
        QVERIFY(cut > 0);
        m_cutPoints += cut;
    }

    void cleanupTestCase() { std::fprintf(stderr, "cut points tried: %d\n", m_cutPoints); }

private:
    static const QList<Action> &actions()
    {
        static const QList<Action> all = {
            {"add credits", nullptr, {[](Machine &m) { QVERIFY(m.session.addCredits(1000)); }}},
            {"start (collects the last win)", upToAWin, {[](Machine &m) { QVERIFY(m.start(Line1Pays2, 5)); }}},
            {"end of a game",
             [](Machine &m) {
                 QVERIFY(m.session.addCredits(1000));
                 QVERIFY(m.start(Line1Pays2, 5));
             },
             {[](Machine &m) {
                 QVERIFY(m.session.spinning()); // spun again from its stops
                 m.finish();
             }}},
            {"double-up won and taken",
             upToAWin,
             {[](Machine &m) { QVERIFY(m.session.beginDoubleUp()); }, guess(true), guess(true),
              [](Machine &m) { QVERIFY(m.session.takeWin()); }}},
            {"double-up lost",
             upToAWin,
             {[](Machine &m) { QVERIFY(m.session.beginDoubleUp()); }, guess(false),
              [](Machine &m) { QVERIFY(!m.session.doubleUp().inProgress()); }}},
            {"take out", upToAWin, {[](Machine &m) { m.session.takeOutCredits(); }}},
            {"switch to Percent", upToAWin, {[](Machine &m) {
                 QVERIFY(m.session.setGameType(GameRules::GameTypePercent));
             }}},
        };
        return all;
    }
};

QTEST_GUILESS_MAIN(TestStoreCutOff)
#include "tst_storecutoff.moc"
