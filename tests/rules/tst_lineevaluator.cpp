// SPDX-License-Identifier: MIT
#include "rules/lineevaluator.h"

#include "support/scriptedstops.h"

#include "rules/reelstrips.h"

#include <QTest>

using namespace Symbol;

namespace {
// Places a line's three symbols (outer reel first) into an otherwise neutral window. Rows by
// line: 1 middle, 2 top, 3 bottom, 4 top to bottom and 5 bottom to top from the outer reel on
// the gold half; lines 6 to 10 the same on the silver half, seen from its centre reel.
SymbolWindow windowWithLine(int line, int s1, int s2, int s3)
{
    static constexpr int rows[11][3] = {
        {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
        {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
    };
    SymbolWindow w {};
    for (auto &reel : w)
        reel.fill(Plum);
    const int symbols[3] = {s1, s2, s3};
    for (int entry = 1; entry <= 3; ++entry) {
        const int row = rows[line][entry - 1] - 1;
        if (line <= 5) {
            w[std::size_t(entry - 1)][std::size_t(row)] = symbols[entry - 1];
        } else {
            // Entry 1 lies on reel 3 (position 3), entry 3 on reel 5 (position 1).
            w[std::size_t(entry + 1)][std::size_t(row)] = symbols[3 - entry];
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
        struct Case
        {
            const char *name;
            int s1, s2, s3, pay, payOn8;
        };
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
                QTest::addRow("line %d: %s", line, c.name)
                    << line << c.s1 << c.s2 << c.s3 << (line == 8 ? c.payOn8 : c.pay);
    }

    void linePays()
    {
        QFETCH(int, line);
        QFETCH(int, s1);
        QFETCH(int, s2);
        QFETCH(int, s3);
        QFETCH(int, pay);
        const SymbolWindow window = windowWithLine(line, int(s1), int(s2), int(s3));
        QCOMPARE(LineEvaluator::lineSymbols(window, line), (std::array<int, 3> {int(s1), int(s2), int(s3)}));
        const LineWins wins = LineEvaluator::evaluate(window, 10, 3);
        QCOMPARE(int(wins.perCredit[std::size_t(line - 1)]), pay);
        QCOMPARE(int(wins.credits[std::size_t(line - 1)]), 3 * pay);
    }

    void matchCount()
    {
        QCOMPARE(LineEvaluator::matchCount(1, 2, 2), int(1));
        QCOMPARE(LineEvaluator::matchCount(2, 2, 1), int(2));
        QCOMPARE(LineEvaluator::matchCount(3, 3, 3), int(3));
    }

    // The top row reads left to right on line 2 and right to left on line 7.
    void topRowReadsFromTheOuterReels()
    {
        SymbolWindow w {};
        for (auto &reel : w)
            reel.fill(Plum);
        w[0][0] = Orange;
        w[1][0] = Plum;
        w[2][0] = Bell;
        w[3][0] = Cherries;
        w[4][0] = SingleBar;
        QCOMPARE(LineEvaluator::lineSymbols(w, 2), (std::array<int, 3> {Orange, Plum, Bell}));
        QCOMPARE(LineEvaluator::lineSymbols(w, 7), (std::array<int, 3> {SingleBar, Cherries, Bell}));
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
        SymbolWindow w {};
        for (auto &reel : w)
            reel = {Plum, Orange, TripleBar};
        const LineWins wins = LineEvaluator::evaluate(w, lines, bet);
        QCOMPARE(wins.total, qint32(total));
        QCOMPARE(wins.perCredit[2], int(200));
        QCOMPARE(wins.perCredit[7], int(2000)); // priced even when not played
        for (int line = lines + 1; line <= 10; ++line)
            QCOMPARE(wins.credits[std::size_t(line - 1)], 0);
    }

    // The real strips, from chosen start stops, priced line by line.
    void evaluatesRealStrips()
    {
        // Stops left in the top row: reel 1 at 20, reel 2 at 3, reel 3 at 4, reel 4 at 11, reel 5 at 10.
        const std::array<int, 5> tops = {20, 3, 4, 11, 10};
        StartStops starts {};
        for (int k = 0; k < 5; ++k)
            starts[std::size_t(k)] = ScriptedStops::startFor(k + 1, tops[std::size_t(k)]);
        const SymbolWindow window = ReelOutcome::window(starts);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(window[std::size_t(k)][0], ReelStrips::symbolAt(k, tops[std::size_t(k)]));
        // Line 2: three single bars; line 3: cherries first; line 5: cherries, cherries, bar;
        // line 7: mixed bars from reel 5; line 8: bell, bell and a bar.
        const std::array<int, 10> expected = {0, 50, 2, 0, 5, 0, 20, 18, 0, 0};
        const LineWins five = LineEvaluator::evaluate(window, 5, 2);
        QCOMPARE(five.total, qint32((50 + 2 + 5) * 2));
        QCOMPARE(five.perCredit, expected);
        QCOMPARE(LineEvaluator::evaluate(window, 10, 2).total, qint32((50 + 2 + 5 + 20 + 18) * 2));
    }
};

QTEST_GUILESS_MAIN(TestLineEvaluator)
#include "tst_lineevaluator.moc"
