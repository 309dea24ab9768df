// SPDX-License-Identifier: MIT
// The game's clock and the reel steps it paces: steps on a 10 ms grid that a late wake does
// not stretch, a stalled machine that does not catch up in a burst, and the steady clock's
// wake coming from the event loop no earlier than asked.
#include "machine/gameclock.h"

#include "support/configfolder.h"

#include "machine/gamesession.h"
#include "machine/settingsstore.h"
#include "rules/randomsource.h"
#include "support/sessionclock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

class TestGameClock : public QObject
{
    Q_OBJECT

private:
    TestConfigFolder m_config;

    // The moments at which the reels stepped in one game, and the moment they all rested.
    struct Spin
    {
        QList<qint64> steps;
        qint64 rested = 0;
    };

    static Spin playOne(GameSession &session, ManualClock &clock)
    {
        Spin spin;
        const auto scrolled = QObject::connect(&session, &GameSession::reelScrolled, [&] {
            if (spin.steps.isEmpty() || spin.steps.last() != clock.now())
                spin.steps << clock.now();
        });
        const qint64 start = clock.now();
        if (!session.playGame())
            return spin;
        for (int i = 0; session.spinning() && i < 5000; ++i)
            clock.fireNext();
        spin.rested = clock.now() - start;
        for (qint64 &t : spin.steps)
            t -= start;
        QObject::disconnect(scrolled);
        // The game ends, so the next session finds nothing in flight.
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
        return spin;
    }

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void manualWakesFireInOrderAtTheirMoments()
    {
        ManualClock clock(0);
        ClockWake late(clock), early(clock), dropped(clock);
        QList<std::pair<QString, qint64>> fired;
        connect(&late, &ClockWake::woke, this, [&] { fired.append({"late", clock.now()}); });
        connect(&early, &ClockWake::woke, this, [&] {
            fired.append({"early", clock.now()});
            early.wakeAfter(30); // a wake set again from its own handler fires again on the way
        });
        connect(&dropped, &ClockWake::woke, this, [&] { fired.append({"dropped", clock.now()}); });
        late.wakeAt(100);
        early.wakeAt(40);
        dropped.wakeAt(50);
        dropped.cancel();
        clock.advance(90);
        QCOMPARE(fired, (QList<std::pair<QString, qint64>> {{"early", 40}, {"early", 70}}));
        QCOMPARE(clock.now(), 90);
        clock.advance(20);
        QCOMPARE(fired.size(), 4); // early at 100 and late at 100
        QVERIFY(!late.isPending());
        QVERIFY(early.isPending());
    }

    void stepsKeepTheirGrid_data()
    {
        QTest::addColumn<qint64>("lateness");
        QTest::addColumn<qint64>("interval");
        QTest::newRow("on time") << qint64(0) << GameSession::StepNs;
        QTest::newRow("each wake 3 ms late") << qint64(3'000'000) << GameSession::StepNs;
        QTest::newRow("stalled 25 ms a wake") << qint64(25'000'000) << GameSession::StepNs + 25'000'000;
    }
    void stepsKeepTheirGrid()
    {
        QFETCH(qint64, lateness);
        QFETCH(qint64, interval);
        GameRandom random(5);
        ManualClock clock;
        SettingsStore store;
        GameSession session({random, clock, nullptr, store});
        session.start();
        QVERIFY(session.addCredits(100));
        clock.setLateness(lateness);

        const Spin spin = playOne(session, clock);
        // The longest reel turns 50 symbols of four steps each.
        QCOMPARE(spin.steps.size(), 200);
        QCOMPARE(spin.steps.first(), lateness);
        for (int i = 1; i < spin.steps.size(); ++i)
            QCOMPARE(spin.steps[i] - spin.steps[i - 1], interval);
        // The step that brings the last reel to rest ends the spin: 1.99 s after the first.
        QCOMPARE(spin.rested, spin.steps.last());
    }

    // A screen that shows every second step has the steps woken two at a time: every step
    // still runs, on the same grid, and the spin ends within a step of its time.
    void stepsWokenTogether_data()
    {
        QTest::addColumn<int>("perWake");
        QTest::newRow("2 (60 Hz)") << 2;
        QTest::newRow("3 (30 Hz)") << 3;
    }
    void stepsWokenTogether()
    {
        QFETCH(int, perWake);
        const auto play = [](int steps, QList<quint32> &scrolls) {
            GameRandom random(5);
            ManualClock clock;
            SettingsStore store;
            GameSession session({random, clock, nullptr, store});
            session.start();
            session.setStepsPerWake(steps);
            if (!session.addCredits(100))
                return Spin {};
            const Spin spin = playOne(session, clock);
            for (int k = 1; k <= 5; ++k)
                scrolls << session.reels()(k).scrollCount();
            return spin;
        };
        QList<quint32> single, together;
        const Spin each = play(1, single);
        const Spin batched = play(perWake, together);
        QCOMPARE(together, single);
        // The first step comes at once, the rest perWake to a wake.
        QCOMPARE(batched.steps.size(), 1 + (199 + perWake - 1) / perWake);
        QCOMPARE(batched.steps.first(), 0);
        for (int i = 1; i < batched.steps.size(); ++i)
            QCOMPARE(batched.steps[i] - batched.steps[i - 1], perWake * GameSession::StepNs);
        QVERIFY(batched.rested >= each.rested);
        QVERIFY(batched.rested - each.rested < perWake * GameSession::StepNs);
    }

    void steadyWakeComesFromTheEventLoopNotEarly()
    {
        SteadyClock clock;
        ClockWake wake(clock);
        qint64 wokeAt = 0;
        connect(&wake, &ClockWake::woke, this, [&] { wokeAt = clock.now(); });
        const qint64 asked = clock.now() + 20'000'000;
        wake.wakeAt(asked);
        QCOMPARE(wokeAt, 0); // never from inside wakeAt
        QTRY_VERIFY(wokeAt != 0);
        QVERIFY(wokeAt >= asked);
        QVERIFY(!wake.isPending());

        // Cancelled, it stays quiet.
        wokeAt = 0;
        wake.wakeAfter(5'000'000);
        wake.cancel();
        QTest::qWait(30);
        QCOMPARE(wokeAt, 0);
    }
};

QTEST_GUILESS_MAIN(TestGameClock)
#include "tst_gameclock.moc"
