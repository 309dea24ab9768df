// SPDX-License-Identifier: MIT
#include "support/soundlog.h"

#include "rules/randomsource.h"
#include "rules/reel.h"
#include "rules/reeloutcome.h"
#include "rules/reels.h"
#include "rules/reelstrips.h"
#include "rules/symbol.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {
// Spins one reel from start for n symbols; returns the number of steps it took.
int spin(Reel &reel, int start, int n)
{
    reel.setStartSymbol(start);
    reel.setSymbolsToAnimate(n);
    int calls = 0;
    while (reel.step())
        ++calls;
    // The call that returns false is the one that brings the reel to rest, so it counts as a step
    // too: 3 symbols give 11 true returns and one false, 12 steps in all.
    return calls + 1;
}
} // namespace

// Drives a reel step by step and holds its resting place against the stops that ReelOutcome
// computes from start and length alone. The out-of-range case runs in a second process, because it
// ends the program.
class TestReel : public QObject
{
    Q_OBJECT

private:
    // A reel whose symbol at each stop is the stop number, so results name positions.
    struct NumberedReel
    {
        // Declared before the reel, which is built from both the draws and the sound log: members
        // are constructed in this order and destroyed in reverse.
        ScriptedRandom random {{}, 0.5};
        SoundLog sound;
        Reel reel {random, &sound};
        explicit NumberedReel(int stops = 20)
        {
            for (int p = 1; p <= stops; ++p)
                reel.addSymbol(p);
        }
    };

private slots:
    void spinOutcome_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("current");
        // 17 + 18 = 35, less one turn of 20, rests at 15; the rows then show the three stops
        // before it, 14, 13 and 12.
        QTest::newRow("17 for 18 wraps") << 17 << 18 << 14 << 13 << 12 << 15;
        // 1 + 20 = 21 wraps to 1, so the stop before it is 20, not 0.
        QTest::newRow("1 for 20 ends on the wrap") << 1 << 20 << 20 << 19 << 18 << 1;
        QTest::newRow("5 for 3") << 5 << 3 << 7 << 6 << 5 << 8;
        // More than two full turns: 20 + 50 = 70, less three times 20, is 10.
        QTest::newRow("20 for 50") << 20 << 50 << 9 << 8 << 7 << 10;
        QTest::newRow("2 for 26") << 2 << 26 << 7 << 6 << 5 << 8;
        QTest::newRow("19 for 34") << 19 << 34 << 12 << 11 << 10 << 13;
    }

    // The spun reel and the outcome worked out beforehand agree.
    void spinOutcome()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, top);
        QFETCH(int, middle);
        QFETCH(int, bottom);
        QFETCH(int, current);
        NumberedReel r;
        QCOMPARE(spin(r.reel, int(start), int(length)), 4 * length);
        QCOMPARE(r.reel.result(1), int(top));
        QCOMPARE(r.reel.result(2), int(middle));
        QCOMPARE(r.reel.result(3), int(bottom));
        QCOMPARE(r.reel.currentSymbol(), int(current));
        QCOMPARE(r.reel.currentStrip(), int(4));
        const int rest = ReelOutcome::restStop(start, length);
        QCOMPARE(rest, current);
        // stopInRow counts rows from 0, while result above counts them from 1.
        QCOMPARE(QList<int>({ReelOutcome::stopInRow(rest, 0), ReelOutcome::stopInRow(rest, 1),
                             ReelOutcome::stopInRow(rest, 2)}),
                 QList<int>({top, middle, bottom}));
    }

    void stopSoundOncePerSpin()
    {
        NumberedReel r;
        r.reel.setStartSymbol(3);
        r.reel.setSymbolsToAnimate(18);
        // 18 symbols take 72 steps, so the first 71 calls must report a reel still moving and the
        // 72nd, checked below, brings the stop and its sound.
        for (int call = 1; call <= 71; ++call)
            QVERIFY2(r.reel.step(), qPrintable(QString::number(call)));
        QVERIFY(r.sound.played.isEmpty());
        QVERIFY(!r.reel.step());
        QCOMPARE(r.sound.played, QStringList {QStringLiteral("FW-QuietClonk.wav+alert")});
        // Stepping a reel at rest must neither move it nor play the sound again.
        for (int call = 0; call < 10; ++call)
            QVERIFY(!r.reel.step());
        QCOMPARE(r.sound.played.size(), 1);
        // Moving again re-arms the sound for the next stop.
        spin(r.reel, 1, 3);
        QCOMPARE(r.sound.played.size(), 2);
    }

    void firstWindowShowsThreeConsecutiveStops()
    {
        ScriptedRandom random({0.0, 0.42}, 0.0); // construction draw, then the first window's draw
        Reel reel(random, nullptr);
        for (int p = 1; p <= 20; ++p)
            reel.addSymbol(p);
        reel.restoreWindow();
        // 0.42 * 20 = 8.4, cut to 8, plus 1 because stops count from 1.
        const int r = int(0.42 * 20) + 1; // 9
        QCOMPARE(reel.lastSymbol(), r);
        // Four strips make a symbol, so row 0 is strip 1 of stop 9, row 4 strip 1 of stop 8 and
        // row 11 strip 4 of stop 7. From 9 the window never reaches past stop 1, so no wrap is
        // needed here.
        for (int row = 0; row < 12; ++row)
            QCOMPARE(reel.windowStrips()[std::size_t(row)], (WindowStrip {int(r - row / 4), int(row % 4 + 1)}));
        const auto once = reel.windowStrips();
        // A second call must keep the window as it is and take no new draw, hence two draws
        // consumed in total.
        reel.restoreWindow();
        QCOMPARE(reel.windowStrips(), once);
        QCOMPARE(random.consumed(), std::size_t(2));
    }

    void fillReelsBuildsTheStrips()
    {
        ScriptedRandom random;
        Reels reels(random, nullptr);
        ReelStrips::fillReels(reels);
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(reels(k).symbolCount(), int(20));
            // Reels are numbered from 1 but the strips from 0, hence k - 1.
            for (int stop = 1; stop <= 20; ++stop)
                QCOMPARE(reels(k).symbolAt(stop), ReelStrips::symbolAt(k - 1, stop));
        }
        // Literal values pin the strips themselves; the loop above only shows that two lookups
        // agree.
        QCOMPARE(reels(3).symbolAt(1), int(5));
        QCOMPARE(reels(2).symbolAt(20), int(4));
        for (int stop = 1; stop <= 20; ++stop)
            QVERIFY(reels(3).symbolAt(stop) != Symbol::Cherries); // no cherries on the centre reel
    }

    void offsetOutOfRangeEndsTheProgram_data()
    {
        QTest::addColumn<int>("offset");
        // 0 and 4 lie just outside the rows 1 to 3.
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
    }

    void offsetOutOfRangeEndsTheProgram()
    {
        QFETCH(int, offset);
        const QString expected = QStringLiteral("GetResult(offset): offset out of range (0->3)%1").arg(offset);
        QCOMPARE(Reel::offsetOutOfRangeMessage(int(offset)), expected);

        // The test starts its own executable again, so that only the child ends and this run goes
        // on to check how it ended.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--getresult-child"), QString::number(offset)});
        QVERIFY(child.waitForFinished(30000));
        // A crash would also end the child, so a normal exit with code 1 is required.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QString said = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(said.contains(expected + QStringLiteral("\n")), qPrintable(said));
        QVERIFY2(!child.readAllStandardOutput().contains("RETURNED"), qPrintable(said));
    }
};

// The child asks for a row that is not there and must end without returning.
static int getResultChild(int argc, char **argv, int offset)
{
    QCoreApplication app(argc, argv);
    ScriptedRandom random;
    Reel reel(random, nullptr);
    reel.addSymbol(0);
    reel.result(offset);
    std::printf("RETURNED\n");
    return 0;
}

int main(int argc, char **argv)
{
    // Checked before the test runner starts, which would otherwise take these arguments as its
    // own.
    if (argc == 3 && qstrcmp(argv[1], "--getresult-child") == 0)
        return getResultChild(argc, argv, int(atoi(argv[2])));
    QCoreApplication app(argc, argv);
    TestReel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reel.moc"
