// SPDX-License-Identifier: MIT
#include "machine/playfigures.h"
#include "rules/payfigures.h"

#include <QTest>

#include <cmath>

class TestPlayFigures : public QObject
{
    Q_OBJECT

private slots:
    // A short run worked out by hand: 10 lines at 2, then 1 line at 5.
    void figuresOfAShortRun()
    {
        PlayFigures f;
        f.addGame(10, 2, 0);
        f.addGame(10, 2, 36);
        f.addDoubleUp(-36);
        f.addGame(10, 2, 0);
        f.addGame(10, 2, 0);
        f.addGame(1, 5, 10);
        f.addDoubleUp(10);

        QCOMPARE(f.games, 5);
        QCOMPARE(f.played, 4 * 20 + 5);
        QCOMPARE(f.won, 46);
        QCOMPARE(f.net(), 46 - 36 + 10 - 85);
        QCOMPARE(f.hits, 2);
        QCOMPARE(f.biggestWin, 36);
        QCOMPARE(f.longestDry, 2);
        QCOMPARE(f.dry, 0);
        QCOMPARE(f.returnRate(), 46.0 / 85.0);
        QCOMPARE(f.hitRate(), 0.4);

        // 80 credits at 10 lines return 90.725 %, 5 at 1 line 86.35 %.
        QVERIFY(std::abs(f.expectedReturn() - (80 * 0.90725 + 5 * 0.8635) / 85) < 1e-12);
        QVERIFY(std::abs(f.expectedHitRate() - (4 * 0.6442834375 + 0.129) / 5) < 1e-12);
        const double variance =
            4 * 4 * PayFigures::choice(10)->winVariance() + 25 * PayFigures::choice(1)->winVariance();
        QVERIFY(std::abs(f.returnBand(1.96) - 1.96 * std::sqrt(variance) / 85) < 1e-12);
    }

    // The band narrows as 1/sqrt(games): at 10 lines, one credit a line, 95 % of 10,000
    // games lie within 1.96 × 2.787 / 100 of 90.725 %.
    void bandNarrowsWithTheGames()
    {
        PlayFigures f;
        for (int i = 0; i < 10'000; ++i)
            f.addGame(10, 1, 0);
        QVERIFY(std::abs(f.expectedReturn() - 0.90725) < 1e-9);
        QVERIFY(std::abs(f.returnBand(1.96) - 1.96 * PayFigures::choice(10)->sd() / 100) < 1e-9);
    }

    // A long session keeps a bounded list that still starts near the first game and ends
    // at the last kept one.
    void historyStaysSmall()
    {
        PlayFigures f;
        PlayHistory h;
        for (int i = 0; i < 5000; ++i) {
            f.addGame(1, 1, i % 3 == 0 ? 2 : 0);
            h.add(f);
        }
        QVERIFY(h.points().size() < PlayHistory::MaxPoints);
        QCOMPARE(h.stride(), 8);
        QCOMPARE(h.points().first().games, 8);
        QCOMPARE(h.points().last().games, 5000);
        for (qsizetype i = 1; i < h.points().size(); ++i)
            QCOMPARE(h.points()[i].games - h.points()[i - 1].games, 8);
    }
};

QTEST_GUILESS_MAIN(TestPlayFigures)
#include "tst_playfigures.moc"
