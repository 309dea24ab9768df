// SPDX-License-Identifier: MIT
// The game's clock and the reel steps it paces: steps on a 10 ms grid that a late wake does
// not stretch, counted with one wake a spin, and the steady clock's wake coming from the event
// loop no earlier than asked.
#include "machine/gameclock.h"

#include "support/configfolder.h"

#include "machine/gamesession.h"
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
        QTest::newRow("on time") << qint64(0);
        QTest::newRow("each wake 3 ms late") << qint64(3'000'000);
        QTest::newRow("stalled 25 ms a wake") << qint64(25'000'000);
    }
    // The steps are counted on the grid from the game's start whatever the wakes' lateness: a
    // late wake does not stretch the spin, and the session wakes once, when the reels rest.
    void stepsKeepTheirGrid()
    {
        QFETCH(qint64, lateness);
        GameRandom random(5);
        ManualClock clock;
        GameSession session({random, clock});
        session.start();
        QVERIFY(session.addCredits(100));
        clock.setLateness(lateness);

        const qint64 start = clock.now();
        QVERIFY(session.playGame());
        QCOMPARE(session.stepDueAt(1), start);
        // The moment each count of steps was first seen, the clock moved a millisecond at a time.
        QList<qint64> seen;
        qint64 rested = -1;
        for (int ms = 0; ms < 2100 && rested < 0; ++ms) {
            if (!session.spinning())
                rested = clock.now() - start;
            for (int n = session.stepsElapsed(); seen.size() < n;)
                seen << clock.now() - start;
            clock.advance(1'000'000);
        }
        // The longest reel turns 50 symbols of four steps each, one step every 10 ms.
        QCOMPARE(seen.size(), 200);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen[i], i * GameSession::StepNs);
        // The session sees its last step, 1.99 s after the first, when its one wake comes.
        QCOMPARE(rested, 199 * GameSession::StepNs + lateness);
        QCOMPARE(session.phase(), GameSession::Phase::EndPause);
        QCOMPARE(session.stepsElapsed(), 200);
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);

        // The next game's spin: one wake from its start to its end.
        QVERIFY(session.playGame());
        int wakes = 0;
        while (session.spinning() && clock.fireNext())
            ++wakes;
        QCOMPARE(wakes, 1);
        QCOMPARE(session.stepsElapsed(), 200);
        // The game ends, so the next session finds nothing in flight.
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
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
