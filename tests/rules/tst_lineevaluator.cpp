// SPDX-License-Identifier: MIT
#include "support/reelfixture.h"

#include "rules/gamerules.h"
#include "rules/randomsource.h"
#include "rules/lineevaluator.h"

#include <QTest>

using namespace Symbol;

namespace {
// Reels stopped on a chosen window: window[reel][row], rows 1 (top) to 3.
struct StoppedReels
{
    ScriptedRandom random {{}, 0.0};
    GameValues values;
    Reels reels {random, nullptr, values.rowOrderMode};
    LineEvaluator scoring {values};

    explicit StoppedReels(const std::array<std::array<qint16, 4>, 6> &window)
    {
        QImage target = blankTarget();
        values.rowOrderMode = 1;
        for (int k = 1; k <= 5; ++k) {
            // Three stops bottom, middle, top: a spin of 3 from stop 1 rests with stop 3 on top.
            for (int row = 3; row >= 1; --row)
                reels(k).addSymbol(window[k][row], testPicture(window[k][row]));
            spin(reels(k), target, 1, 3);
        }
    }
};

// Places a line's three symbols (outer reel first) into an otherwise neutral window.
std::array<std::array<qint16, 4>, 6> windowWithLine(int line, qint16 s1, qint16 s2, qint16 s3)
{
    static constexpr qint16 rows[11][3] = {
        {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
        {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
    };
    std::array<std::array<qint16, 4>, 6> w {};
    for (auto &reel : w)
        reel.fill(Plum);
    const qint16 symbols[3] = {s1, s2, s3};
    for (int entry = 1; entry <= 3; ++entry) {
        if (line <= 5) {
            w[entry][rows[line][entry - 1]] = symbols[entry - 1];
        } else {
            // Entry 1 lies on reel 3 (position 3), entry 3 on reel 5 (position 1).
            w[entry + 2][rows[line][entry - 1]] = symbols[3 - entry];
        }
    }
    return w;
}
} // namespace

class TestLineEvaluator : public QObject
{
    Q_OBJECT

private slots:
    void linePays_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("s1");
        QTest::addColumn<int>("s2");
        QTest::addColumn<int>("s3");
        QTest::addColumn<int>("pay");
        struct Case { const char *name; int s1, s2, s3, pay, payOn8; };
        const Case cases[] = {
            {"3 triple bars", TripleBar, TripleBar, TripleBar, 200, 2000},
            {"3 double bars", DoubleBar, DoubleBar, DoubleBar, 100, 300},
            {"3 single bars", SingleBar, SingleBar, SingleBar, 50, 200},
            {"mixed bars", SingleBar, TripleBar, DoubleBar, 20, 20},
            {"bell bell bell", Bell, Bell, Bell, 18, 18},
            {"bell bell bar", Bell, Bell, DoubleBar, 18, 18},
            {"bell bar bar", Bell, DoubleBar, DoubleBar, 0, 0},
            {"bar bar bell", DoubleBar, DoubleBar, Bell, 0, 0},
            {"plum plum bar", Plum, Plum, SingleBar, 14, 14},
            {"orange orange bar", Orange, Orange, TripleBar, 10, 10},
            {"orange orange orange", Orange, Orange, Orange, 10, 10},
            {"cherries bell bell", Cherries, Bell, Bell, 2, 2},
            {"cherries cherries bell", Cherries, Cherries, Bell, 5, 5},
            {"bell cherries cherries", Bell, Cherries, Cherries, 0, 0},
            {"orange orange plum", Orange, Orange, Plum, 0, 0},
            {"bar orange orange", SingleBar, Orange, Orange, 0, 0},
        };
        for (int line = 1; line <= 10; ++line)
            for (const Case &c : cases)
                QTest::addRow("line %d: %s", line, c.name) << line << c.s1 << c.s2 << c.s3 << (line == 8 ? c.payOn8 : c.pay);
    }

    void linePays()
    {
        QFETCH(int, line);
        QFETCH(int, s1);
        QFETCH(int, s2);
        QFETCH(int, s3);
        QFETCH(int, pay);
        StoppedReels r(windowWithLine(line, qint16(s1), qint16(s2), qint16(s3)));
        r.scoring.evaluate(r.reels);
        QCOMPARE(r.scoring.lineSymbol(line, 1), qint16(s1));
        QCOMPARE(r.scoring.lineSymbol(line, 2), qint16(s2));
        QCOMPARE(r.scoring.lineSymbol(line, 3), qint16(s3));
        QCOMPARE(int(r.values.lineWins[line]), pay);
    }

    void matchCount()
    {
        QCOMPARE(LineEvaluator::matchCount(1, 2, 2), qint16(1));
        QCOMPARE(LineEvaluator::matchCount(2, 2, 1), qint16(2));
        QCOMPARE(LineEvaluator::matchCount(3, 3, 3), qint16(3));
    }

    // The top row reads left to right on line 2 and right to left on line 7.
    void topRowReadsFromTheOuterReels()
    {
        std::array<std::array<qint16, 4>, 6> w {};
        for (auto &reel : w)
            reel.fill(Plum);
        w[1][1] = Orange; w[2][1] = Plum; w[3][1] = Bell; w[4][1] = Cherries; w[5][1] = SingleBar;
        StoppedReels r(w);
        r.scoring.evaluate(r.reels);
        QCOMPARE(r.scoring.lineSymbol(2, 1), Orange);
        QCOMPARE(r.scoring.lineSymbol(2, 2), Plum);
        QCOMPARE(r.scoring.lineSymbol(2, 3), Bell);
        QCOMPARE(r.scoring.lineSymbol(7, 1), SingleBar);
        QCOMPARE(r.scoring.lineSymbol(7, 2), Cherries);
        QCOMPARE(r.scoring.lineSymbol(7, 3), Bell);
    }

    void onlyPlayedLinesEnterTheTotal_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("bet");
        QTest::addColumn<int>("total");
        // Every reel shows plum, orange, triple bar from the top: the straight lines of each half
        // pay 14 (top), 10 (middle) and 200 (bottom; 2000 on line 8); the diagonals pay nothing.
        QTest::newRow("1 line") << 1 << 1 << 10;
        QTest::newRow("3 lines") << 3 << 1 << 10 + 14 + 200;
        QTest::newRow("7 lines") << 7 << 5 << (10 + 14 + 200 + 10 + 14) * 5;
        QTest::newRow("10 lines at 20") << 10 << 20 << (10 + 14 + 200 + 10 + 14 + 2000) * 20;
    }

    void onlyPlayedLinesEnterTheTotal()
    {
        QFETCH(int, lines);
        QFETCH(int, bet);
        QFETCH(int, total);
        std::array<std::array<qint16, 4>, 6> w {};
        for (auto &reel : w)
            reel = {0, Plum, Orange, TripleBar};
        StoppedReels r(w);
        r.values.linesPlayed = qint16(lines);
        r.values.betPerLine = qint16(bet);
        QCOMPARE(r.scoring.evaluate(r.reels), qint32(total));
        QCOMPARE(r.values.lineWins[3], qint16(200));
        QCOMPARE(r.values.lineWins[8], qint16(2000)); // priced even when not played
    }

    // The real strips, stopped from chosen starts, priced line by line.
    void evaluatesRealStrips()
    {
        ScriptedRandom random({}, 0.0);
        GameValues values;
        Reels reels(random, nullptr, values.rowOrderMode);
        ReelStrips::fillReels(reels, testPictures());
        QImage target = blankTarget();
        values.rowOrderMode = 1;
        // Stops left in the top row: reel 1 at 20, reel 2 at 3, reel 3 at 4, reel 4 at 11, reel 5 at 10.
        const std::array<qint16, 6> tops = {0, 20, 3, 4, 11, 10};
        const std::array<qint16, 6> lengths = {0, 18, 26, 34, 42, 50};
        for (int k = 1; k <= 5; ++k) {
            const int start = ((tops[k] - lengths[k]) % 20 + 20) % 20 + 1;
            spin(reels(k), target, qint16(start), lengths[k]);
            QCOMPARE(reels(k).result(1), ReelStrips::strips[k][tops[k]]);
        }
        LineEvaluator scoring(values);
        values.linesPlayed = 5;
        values.betPerLine = 2;
        // Line 2: three single bars; line 3: cherries first; line 5: cherries, cherries, bar;
        // line 7: mixed bars from reel 5; line 8: bell, bell and a bar.
        const std::array<qint16, 11> expected = {0, 0, 50, 2, 0, 5, 0, 20, 18, 0, 0};
        QCOMPARE(scoring.evaluate(reels), qint32((50 + 2 + 5) * 2));
        QCOMPARE(values.lineWins, expected);
        values.linesPlayed = 10;
        QCOMPARE(scoring.evaluate(reels), qint32((50 + 2 + 5 + 20 + 18) * 2));
    }
};

QTEST_GUILESS_MAIN(TestLineEvaluator)
#include "tst_lineevaluator.moc"
