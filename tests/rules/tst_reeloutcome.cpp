// SPDX-License-Identifier: MIT
// Where the reels rest and how long they turn, from the start stops alone.
#include "rules/gametables.h"
#include "rules/reeloutcome.h"
#include "rules/reelstrips.h"
#include "rules/symbol.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

class TestReelOutcome : public QObject
{
    Q_OBJECT

private slots:
    void restWindow_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("rest");
        QTest::newRow("17 for 18 wraps") << 17 << 18 << 14 << 13 << 12 << 15;
        QTest::newRow("1 for 20 ends on the wrap") << 1 << 20 << 20 << 19 << 18 << 1;
        QTest::newRow("5 for 3") << 5 << 3 << 7 << 6 << 5 << 8;
        QTest::newRow("20 for 50") << 20 << 50 << 9 << 8 << 7 << 10;
        QTest::newRow("2 for 26") << 2 << 26 << 7 << 6 << 5 << 8;
        QTest::newRow("19 for 34") << 19 << 34 << 12 << 11 << 10 << 13;
    }

    // The rows a spin leaves in view are the three stops before its rest stop, wrapping.
    void restWindow()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, top);
        QFETCH(int, middle);
        QFETCH(int, bottom);
        QFETCH(int, rest);
        QCOMPARE(ReelOutcome::restStop(start, length), rest);
        QCOMPARE(QList<int>({ReelOutcome::stopInRow(rest, 0), ReelOutcome::stopInRow(rest, 1),
                             ReelOutcome::stopInRow(rest, 2)}),
                 QList<int>({top, middle, bottom}));
        for (int reel = 0; reel < GameTables::ReelCount; ++reel)
            QCOMPARE(ReelOutcome::result(reel, rest, 1), ReelStrips::symbolAt(reel, top));
    }

    // For every start stop of every reel, the game's window holds the symbols each row reads.
    void windowReadsEveryReelsRows()
    {
        for (int reel = 0; reel < GameTables::ReelCount; ++reel)
            for (int start = 1; start <= GameTables::StopsPerReel; ++start) {
                StartStops starts {1, 1, 1, 1, 1};
                starts[std::size_t(reel)] = start;
                const SymbolWindow window = ReelOutcome::window(starts);
                const int rest = ReelOutcome::restStop(start, GameTables::SpinLengths[std::size_t(reel)]);
                for (int row = 0; row < GameTables::RowCount; ++row)
                    QCOMPARE(window[std::size_t(reel)][std::size_t(row)], ReelOutcome::result(reel, rest, row + 1));
            }
    }

    // A reel turns four steps a symbol, the reels stop from left to right, and the spin lasts
    // as long as the last reel turns.
    void spinLengthsInSteps()
    {
        QCOMPARE(ReelOutcome::reelSteps(0), 72);
        QCOMPARE(ReelOutcome::reelSteps(4), 200);
        for (int reel = 1; reel < GameTables::ReelCount; ++reel)
            QVERIFY(ReelOutcome::reelSteps(reel) > ReelOutcome::reelSteps(reel - 1));
        QCOMPARE(ReelOutcome::spinSteps(), ReelOutcome::reelSteps(GameTables::ReelCount - 1));
        QCOMPARE(ReelOutcome::reelSteps(GameTables::ReelCount), 0);
    }

    void strips()
    {
        QCOMPARE(ReelStrips::symbolAt(2, 1), int(5));
        QCOMPARE(ReelStrips::symbolAt(1, 20), int(4));
        QCOMPARE(ReelStrips::symbolAt(0, 21), ReelStrips::symbolAt(0, 1));
        QCOMPARE(ReelStrips::symbolAt(0, 0), ReelStrips::symbolAt(0, 20));
        for (int stop = 1; stop <= 20; ++stop)
            QVERIFY(ReelStrips::symbolAt(2, stop) != Symbol::Cherries); // no cherries on the centre reel
    }

    void offsetOutOfRangeEndsTheProgram_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
    }

    void offsetOutOfRangeEndsTheProgram()
    {
        QFETCH(int, offset);
        const QString expected = QStringLiteral("GetResult(offset): offset out of range (0->3)%1").arg(offset);
        QCOMPARE(ReelOutcome::offsetOutOfRangeMessage(int(offset)), expected);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--getresult-child"), QString::number(offset)});
        QVERIFY(child.waitForFinished(30000));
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
    ReelOutcome::result(0, 1, offset);
    std::printf("RETURNED\n");
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--getresult-child") == 0)
        return getResultChild(argc, argv, int(atoi(argv[2])));
    QCoreApplication app(argc, argv);
    TestReelOutcome test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reeloutcome.moc"
