// SPDX-License-Identifier: MIT
// The Monte-Carlo run through the main window, headless, in the test's own process.
#include "simulation.h"

#include "support/configfolder.h"

#include "machine/settingsstore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the simulation by running short seeded batches and comparing the returned totals with
// hand-computed stakes and with the stored games counter. Each test builds its settings here,
// passes them to Par::simulate with an optional progress callback and error string, then reads the
// result. The tests share one config folder, so the counter carries over between them and is
// compared as a difference.
Par::SimulationSettings settings(qint64 games, int lines, int bet, quint64 seed)
{
    Par::SimulationSettings s;
    s.games = games;
    s.lines = lines;
    s.bet = bet;
    s.seed = seed;
    return s;
}

} // namespace

class TestParSimulation : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

    qint64 storedGames() const
    {
        return SettingsStore().readWhole(StoredSettings::GamesApplication, StoredSettings::GamesSection,
                                         StoredSettings::GamesPlayed);
    }

private slots:
    // When this check fails, Qt Test skips the test functions, so none runs without a valid config
    // folder.
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void stakeFollowsLinesAndBet_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("bet");
        QTest::newRow("1 line at 1") << 1 << 1;
        QTest::newRow("3 lines at 20") << 3 << 20;
        QTest::newRow("10 lines at 5") << 10 << 5;
    }

    void stakeFollowsLinesAndBet()
    {
        QFETCH(int, lines);
        QFETCH(int, bet);
        constexpr int Games = 60;
        const qint64 before = storedGames();
        QString error;
        int calls = 0;
        qint64 last = 0;
        const auto r = Par::simulate(
            settings(Games, lines, bet, 11),
            [&](qint64 played) {
                ++calls;
                last = played;
                return true;
            },
            &error);
        // A failed check returns from the test here, so an empty result is never dereferenced
        // below.
        QVERIFY2(r, qPrintable(error));
        // For 3 lines at 20 this is 60 * 3 * 20 = 3600.
        QCOMPARE(r->staked, qint64(Games) * lines * bet);
        QCOMPARE(r->won % bet, 0);
        // These bounds depend on the games drawn, so they rely on the fixed seed 11.
        QVERIFY(r->hits > 0 && r->hits < Games);
        QVERIFY(r->won > 0);
        // Every game went through the real start of a game, which counts it.
        QCOMPARE(storedGames() - before, Games);
        QCOMPARE(calls, Games);
        QCOMPARE(last, Games);
    }

    // Ctrl-C in the program: the games played so far are reported as the whole run.
    void stopsAfterTheGameInHand()
    {
        const qint64 before = storedGames();
        const auto r = Par::simulate(
            settings(1000, 5, 2, 8), [](qint64 played) { return played < 7; }, nullptr);
        QVERIFY(r);
        QVERIFY(r->stoppedEarly);
        QCOMPARE(r->settings.games, 7);
        QCOMPARE(r->staked, 7 * 5 * 2);
        QCOMPARE(storedGames() - before, 7);
    }

    // A seed plays the same games every time, and different seeds play different games.
    void seedDecidesTheGames()
    {
        for (quint64 seed : {3u, 4u}) {
            QString error;
            const auto once = Par::simulate(settings(25, 10, 1, seed), {}, &error);
            QVERIFY2(once, qPrintable(error));
            // This run follows another in the same process, so equal totals also show that nothing
            // left by the first changes the second.
            const auto again = Par::simulate(settings(25, 10, 1, seed), {}, &error);
            QVERIFY2(again, qPrintable(error));
            QCOMPARE(again->won, once->won);
            QCOMPARE(again->hits, once->hits);
        }
        // Different seeds play different games.
        const auto a = Par::simulate(settings(200, 10, 1, 3), {}, nullptr);
        const auto b = Par::simulate(settings(200, 10, 1, 4), {}, nullptr);
        QVERIFY(a && b);
        QVERIFY(a->won != b->won || a->hits != b->hits);
    }

    void refusesWhatTheGameDoesNotOffer_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("bet");
        QTest::addColumn<QString>("message");
        // Each row breaks one rule and keeps the other value valid, so the message can only come
        // from the value under test.
        QTest::newRow("4 lines") << 4 << 1 << "1, 3, 5, 7 or 10 lines, not 4";
        QTest::newRow("bet 3") << 10 << 3 << "bets of 1, 2, 5, 10 or 20, not 3";
    }

    void refusesWhatTheGameDoesNotOffer()
    {
        QFETCH(int, lines);
        QFETCH(int, bet);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!Par::simulate(settings(5, lines, bet, 1), {}, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

QTEST_MAIN(TestParSimulation)
#include "tst_parsimulation.moc"
