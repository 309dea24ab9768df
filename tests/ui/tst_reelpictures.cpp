// SPDX-License-Identifier: MIT
// The reel window's picture, rolled by block copies as the reels step: it comes to rest on the
// window the rules work out, and shows the blur while a reel runs fast.
#include "support/reelfixture.h"

#include "rules/randomsource.h"
#include "rules/reeloutcome.h"

#include <QTest>

class TestReelPictures : public QObject
{
    Q_OBJECT

private slots:
    // For every start stop of every reel, the block-copy picture rolled step by step comes to
    // rest showing exactly the symbols worked out from the start stop, the evaluation's window.
    void rolledPictureShowsTheComputedWindow_data()
    {
        QTest::addColumn<int>("reel");
        for (int k = 1; k <= GameTables::ReelCount; ++k)
            QTest::addRow("reel %d", k) << k;
    }

    void rolledPictureShowsTheComputedWindow()
    {
        QFETCH(int, reel);
        const ReelPictures pictures = testPictures();
        for (int start = 1; start <= GameTables::StopsPerReel; ++start) {
            ScriptedRandom random({}, 0.37);
            Reels reels(random, nullptr);
            ReelStrips::fillReels(reels);
            ReelReference reference(pictures);
            reels(reel).restoreWindow();
            reference.repaint(reels, reel);
            reels(reel).setStartSymbol(start);
            reels(reel).setSymbolsToAnimate(GameTables::SpinLengths[std::size_t(reel - 1)]);
            while (reference.step(reels, reel)) { }
            StartStops starts {1, 1, 1, 1, 1};
            starts[std::size_t(reel - 1)] = start;
            const SymbolWindow window = ReelOutcome::window(starts);
            const QRect column = ReelWindowItem::column(reel);
            for (int row = 0; row < 3; ++row) {
                const int symbol = window[std::size_t(reel - 1)][std::size_t(row)];
                QCOMPARE(reels(reel).result(int(row + 1)), symbol);
                const QImage shown = reference.image.copy(column.left(), row * 128, 128, 128);
                QVERIFY2(shown == pictures(reel, symbol),
                         qPrintable(QStringLiteral("start %1 row %2").arg(start).arg(row)));
            }
            // Drawn afresh from where the reel rests, the window is the same, bit for bit.
            ReelReference repainted(pictures);
            reels(reel).restoreWindow();
            repainted.repaint(reels, reel);
            QVERIFY(repainted.image == reference.image);
            // And a reel put straight at its rest stop shows the same.
            Reels placed(random, nullptr);
            ReelStrips::fillReels(placed);
            placed(reel).restAt(int(ReelOutcome::restStop(start, GameTables::SpinLengths[std::size_t(reel - 1)])));
            QCOMPARE(placed(reel).windowStrips(), reels(reel).windowStrips());
        }
    }

    // A spin of n symbols draws one random number per symbol that enters, the last three
    // included, and none once the reel rests. While more than three symbols are still to
    // come, every entering strip is cut from the picture of the drawn blur position, not from
    // the strip's own next stop.
    void fastPhaseShowsTheBlurPicture_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("reel 1: 18") << 7 << 18;
        QTest::newRow("reel 5: 50 wraps the strip") << 15 << 50;
        QTest::newRow("4: one fast symbol") << 1 << 4;
        QTest::newRow("3: no fast phase") << 1 << 3;
    }

    void fastPhaseShowsTheBlurPicture()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        ScriptedRandom random({0.99}, 0.99);
        Reels reels(random, nullptr);
        Reel &reel = reels(1);
        QCOMPARE(random.consumed(), std::size_t(1)); // the new reel's own blur draw
        for (int p = 1; p <= 20; ++p)
            reel.addSymbol(int(p % 7));
        const ReelPictures pictures = testPictures();
        QCOMPARE(random.consumed(), std::size_t(1));

        // Blur positions that are never the stop entering at that moment, nor show its symbol.
        std::vector<int> blurs;
        for (int j = 0; j < length; ++j) {
            const int entering = (start - 1 + j) % 20 + 1;
            int blur = (entering + 3 + j % 3) % 20 + 1;
            if (blur % 7 == entering % 7)
                blur = blur % 20 + 1;
            QVERIFY(blur % 7 != entering % 7);
            blurs.push_back(blur);
            random.push((blur - 1 + 0.5) / 20.0);
        }

        ReelReference reference(pictures);
        reel.setStartSymbol(int(start));
        reel.setSymbolsToAnimate(int(length));
        int steps = 0;
        bool moving = true;
        while (moving) {
            const int symbol = steps / 4;          // the symbol entering, counted from 0
            const int strip = reel.currentStrip(); // 4, 3, 2, 1
            const bool fast = reel.symbolsToAnimate() > 3;
            moving = reference.step(reels, 1);
            ++steps;
            QCOMPARE(random.consumed(), std::size_t(1 + symbol + 1));
            if (!fast)
                continue;
            const int blur = blurs[std::size_t(symbol)];
            QCOMPARE(reel.blurSymbol(), int(blur));
            QCOMPARE(reel.windowStrips()[0], (WindowStrip {int(blur), strip}));
            QVERIFY(reference.image.copy(0, 0, 128, 32)
                    == pictures(1, int(blur % 7)).copy(0, (strip - 1) * 32, 128, 32));
        }
        QCOMPARE(steps, 4 * length);
        QCOMPARE(random.consumed(), std::size_t(1 + length));

        // At rest the reel draws nothing more, and the rows show the strip's own last stops.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!reel.step());
        QCOMPARE(random.consumed(), std::size_t(1 + length));
        for (int row = 0; row < 3; ++row) {
            const int p = ((start + length - 2 - row) % 20 + 20) % 20 + 1;
            QVERIFY(reference.image.copy(0, row * 128, 128, 128) == pictures(1, int(p % 7)));
        }
    }
};

QTEST_MAIN(TestReelPictures)
#include "tst_reelpictures.moc"
