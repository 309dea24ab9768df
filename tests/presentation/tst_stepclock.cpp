// SPDX-License-Identifier: MIT
#include "machine/highrescounter.h"
#include "machine/intervalclock.h"
#include "machine/stepclock.h"

#include <QTest>

// Drives the timers with a SteppedCounter that is moved by hand, so no case waits for real time
// and each boundary can be hit to the exact count. Each test builds its own counter, moves it,
// polls, and compares how often the callbacks ran. One case has the timer fall back to clock
// seconds, and the last puts an IntervalClock on the same kind of counter.
class TestStepClock : public QObject
{
    Q_OBJECT

private:
    // Declaration order matters: timer is built from counter and its callbacks write ticks and
    // yields, so it comes last. The callbacks capture this, so a copied Clock would still count
    // into the original.
    struct Clock
    {
        SteppedCounter counter {1000};
        int ticks = 0;
        int yields = 0;
        StepClock timer {counter, [this] { ++ticks; }, [this] { ++yields; }};
        Clock()
        {
            // The interval goes first, because setInterval() on an enabled timer switches it off.
            timer.setInterval(10);
            timer.setEnabled(true);
        }
    };

private slots:
    void intervalInCounts()
    {
        Clock c;
        QCOMPARE(c.timer.intervalCounts(), 100000); // 10 ms at 10 MHz
        QVERIFY(c.timer.usesCounter());
        c.timer.setInterval(10);
        QVERIFY(!c.timer.isEnabled()); // init on an enabled timer disables it
    }

    void firstPollOnlySetsTheReference()
    {
        Clock c;
        c.timer.poll();
        QCOMPARE(c.ticks, 0);
        QCOMPARE(c.yields, 1);
        c.counter.advance(100000); // exactly one interval is not enough
        c.timer.poll();
        QCOMPARE(c.ticks, 0);
        c.counter.advance(1); // one count more is
        c.timer.poll();
        QCOMPARE(c.ticks, 1);
        // The reference moved to that poll: late ticks are never made up.
        c.counter.advance(350000);
        c.timer.poll();
        c.timer.poll();
        QCOMPARE(c.ticks, 2);
    }

    // Both steps are far shorter than the interval of 100000 counts, 0x110 (272) and 0x15 (21),
    // yet each must tick.
    void wrapOfTheLowHalfTicksAtOnce_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::newRow("low half turns negative") << qint64(0x7fffff00) << qint64(0x80000010);
        QTest::newRow("high half changes") << qint64(0x1fffffff0) << qint64(0x200000005);
    }

    void wrapOfTheLowHalfTicksAtOnce()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        Clock c;
        c.counter.set(before);
        c.timer.poll();
        QCOMPARE(c.ticks, 0);
        c.counter.set(after);
        c.timer.poll();
        QCOMPARE(c.ticks, 1);
    }

    void disabledNeverTicksButYields()
    {
        Clock c;
        c.timer.setEnabled(false);
        for (int i = 0; i < 5; ++i) {
            c.counter.advance(1000000);
            c.timer.poll();
        }
        QCOMPARE(c.ticks, 0);
        QCOMPARE(c.yields, 5);
    }

    // Disabling keeps the old reference, so the first poll after enabling sees over 5000000 counts
    // elapsed and ticks instead of setting a new reference.
    void laterSpinTicksOnItsFirstPoll()
    {
        Clock c;
        c.timer.poll();
        c.counter.advance(100001);
        c.timer.poll();
        c.timer.setEnabled(false);
        c.counter.advance(5'000'000);
        c.timer.setEnabled(true);
        c.timer.poll();
        QCOMPARE(c.ticks, 2);
    }

    void clockFallbackDoesNotStallAtMidnight()
    {
        SteppedCounter counter(1000, 0, false);
        int ticks = 0;
        StepClock timer(counter, [&] { ++ticks; });
        timer.setInterval(10);
        QVERIFY(!timer.usesCounter());
        timer.setEnabled(true);
        counter.setClockSeconds(86399.9f);
        timer.poll();
        QCOMPARE(ticks, 0);
        // The clock has gone back by nearly 86400 seconds. A plain "elapsed > 10 ms" test would
        // stay false for almost a day.
        counter.setClockSeconds(0.001f);
        timer.poll();
        QCOMPARE(ticks, 1);
    }

    void stopwatch()
    {
        SteppedCounter counter(5000);
        IntervalClock watch(counter);
        watch.setTimeMark();
        QVERIFY(!watch.timeUp(500));
        counter.advanceMs(500);
        QVERIFY(!watch.timeUp(500));
        // As with StepClock, the exact limit is not enough; one count past 500 ms is.
        counter.advance(1);
        QVERIFY(watch.timeUp(500));
        counter.advanceMs(1000);
        QVERIFY(watch.timeUp(500)); // stays up until the next mark
        watch.setTimeMark();
        QVERIFY(!watch.timeUp(500));
    }
};

QTEST_GUILESS_MAIN(TestStepClock)
#include "tst_stepclock.moc"
