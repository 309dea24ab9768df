// SPDX-License-Identifier: MIT
// The reel strips are the game's odds: every stop of every reel, as the game's table gives it.
#include "rules/reelstrips.h"

#include <QTest>

class TestReelStrips : public QObject
{
    Q_OBJECT

private slots:
    void everyStop_data()
    {
        QTest::addColumn<int>("reel");
        QTest::addColumn<QList<int>>("symbols"); // stops 1..20
        const QList<int> outer {6, 5, 1, 6, 4, 0, 5, 3, 6, 2, 6, 5, 0, 5, 6, 1, 6, 4, 6, 0};
        const QList<int> inner {3, 4, 0, 5, 3, 4, 1, 4, 3, 4, 2, 6, 3, 4, 0, 4, 3, 4, 1, 4};
        // The silver half carries the gold half's strips: reels 4 and 5 are reels 2 and 1.
        QTest::newRow("reel 1") << 1 << outer;
        QTest::newRow("reel 2") << 2 << inner;
        QTest::newRow("reel 3") << 3 << QList<int> {5, 3, 6, 0, 6, 3, 5, 3, 6, 1, 5, 6, 3, 5, 6, 2, 6, 3, 5, 6};
        QTest::newRow("reel 4") << 4 << inner;
        QTest::newRow("reel 5") << 5 << outer;
    }
    void everyStop()
    {
        QFETCH(int, reel);
        QFETCH(QList<int>, symbols);
        QList<int> found;
        for (int stop = 1; stop <= 20; ++stop)
            found << ReelStrips::symbolAt(reel - 1, stop);
        QCOMPARE(found, symbols);
        // The strip wraps from stop 20 to stop 1.
        QCOMPARE(ReelStrips::symbolAt(reel - 1, 21), symbols.first());
    }
};

QTEST_GUILESS_MAIN(TestReelStrips)
#include "tst_reelstrips.moc"
