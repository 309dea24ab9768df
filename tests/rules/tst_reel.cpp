// SPDX-License-Identifier: MIT
#include "support/reelfixture.h"

#include "presentation/fatalmessage.h"
#include "rules/gamerules.h"
#include "rules/randomsource.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

class TestReel : public QObject
{
    Q_OBJECT

private:
    // A reel whose symbol at each stop is the stop number, so results name positions.
    struct NumberedReel
    {
        ScriptedRandom random {{}, 0.5};
        SoundLog sound;
        qint16 mode = 1;
        Reel reel {random, &sound, mode};
        explicit NumberedReel(int stops = 20)
        {
            for (qint16 p = 1; p <= stops; ++p)
                reel.addSymbol(p, testPicture(p % 7, p));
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
        QTest::newRow("17 for 18 wraps") << 17 << 18 << 14 << 13 << 12 << 15;
        QTest::newRow("1 for 20 ends on the wrap") << 1 << 20 << 20 << 19 << 18 << 1;
        QTest::newRow("5 for 3") << 5 << 3 << 7 << 6 << 5 << 8;
        QTest::newRow("20 for 50") << 20 << 50 << 9 << 8 << 7 << 10;
        QTest::newRow("2 for 26") << 2 << 26 << 7 << 6 << 5 << 8;
        QTest::newRow("19 for 34") << 19 << 34 << 12 << 11 << 10 << 13;
    }

    void spinOutcome()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, top);
        QFETCH(int, middle);
        QFETCH(int, bottom);
        QFETCH(int, current);
        NumberedReel r;
        QImage target = blankTarget();
        QCOMPARE(spin(r.reel, target, qint16(start), qint16(length)), 4 * length);
        QCOMPARE(r.reel.result(1), qint16(top));
        QCOMPARE(r.reel.result(2), qint16(middle));
        QCOMPARE(r.reel.result(3), qint16(bottom));
        QCOMPARE(r.reel.currentSymbol(), qint16(current));
        QCOMPARE(r.reel.currentStrip(), qint16(4));
    }

    void stopSoundOncePerSpin()
    {
        NumberedReel r;
        QImage target = blankTarget();
        r.reel.setStartSymbol(3);
        r.reel.setSymbolsToAnimate(18);
        for (int call = 1; call <= 71; ++call)
            QVERIFY2(r.reel.animate(target), qPrintable(QString::number(call)));
        QVERIFY(r.sound.played.isEmpty());
        QVERIFY(!r.reel.animate(target));
        QCOMPARE(r.sound.played, QStringList {QStringLiteral("FW-QuietClonk.wav+alert")});
        for (int call = 0; call < 10; ++call)
            QVERIFY(!r.reel.animate(target));
        QCOMPARE(r.sound.played.size(), 1);
        // Moving again re-arms the sound for the next stop.
        spin(r.reel, target, 1, 3);
        QCOMPARE(r.sound.played.size(), 2);
    }

    void shortSpinKeepsStripOrderInResults()
    {
        NumberedReel r;
        QImage target = blankTarget();
        QCOMPARE(spin(r.reel, target, 10, 1), 4);
        QCOMPARE(r.reel.result(1), qint16(10));
        QCOMPARE(r.reel.result(2), qint16(9));
        QCOMPARE(r.reel.result(3), qint16(8));
    }

    void endModMatchesMapRow()
    {
        for (qint16 mode = -1; mode <= 7; ++mode) {
            for (qint16 row = 0; row <= 4; ++row) {
                const qint16 mapped = GameRules::mapRow(row, mode);
                const qint16 expected = mapped == 0 ? 0 : qint16(row - mapped);
                QCOMPARE(Reel::endMod(row, mode), expected);
            }
        }
        QCOMPARE(GameRules::mapRow(2, 1), qint16(2));
        QCOMPARE(GameRules::mapRow(1, 6), qint16(3));
        QCOMPARE(GameRules::markerIndex(8), qint16(14));
        QCOMPARE(GameRules::markerIndex(11), qint16(0));
    }

    // After a spin each row of each reel's window shows exactly the picture of the symbol
    // that the evaluation reads for that row, under every row order mode.
    void restingWindowShowsResults_data()
    {
        QTest::addColumn<int>("mode");
        for (int m = 1; m <= 6; ++m)
            QTest::addRow("mode %d", m) << m;
    }

    void restingWindowShowsResults()
    {
        QFETCH(int, mode);
        ScriptedRandom random({}, 0.37);
        qint16 rowOrderMode = qint16(mode);
        Reels reels(random, nullptr, rowOrderMode);
        const auto pictures = testPictures();
        ReelStrips::fillReels(reels, pictures);
        QImage target = blankTarget();
        const std::array<qint16, 6> starts = {0, 17, 1, 9, 20, 4};
        const std::array<qint16, 6> lengths = {0, 18, 26, 34, 42, 50};
        for (int k = 1; k <= 5; ++k) {
            reels(k).setStartSymbol(starts[k]);
            reels(k).setSymbolsToAnimate(lengths[k]);
        }
        bool moving = true;
        while (moving) {
            moving = false;
            for (int k = 1; k <= 5; ++k)
                moving = reels(k).animate(target) || moving;
        }
        for (int k = 1; k <= 5; ++k) {
            const auto &set = k <= 2 ? pictures.gold : k == 3 ? pictures.split : pictures.silver;
            for (qint16 row = 1; row <= 3; ++row) {
                const qint16 symbol = reels(k).result(GameRules::mapRow(row, rowOrderMode));
                const QImage shown = target.copy(ReelStrips::ReelLeft[k], (row - 1) * 128, 128, 128);
                QVERIFY2(shown == set[symbol], qPrintable(QStringLiteral("reel %1 row %2").arg(k).arg(row)));
            }
        }

        // Repainting every reel over a cleared window gives back the same picture, bit for bit.
        QImage repainted = blankTarget();
        for (int k = 1; k <= 5; ++k)
            reels(k).repaint(repainted);
        QVERIFY(repainted == target);
    }

    void firstRepaintShowsThreeConsecutiveStops()
    {
        ScriptedRandom random({0.0, 0.42}, 0.0); // construction draw, then the repaint's draw
        qint16 mode = 0;
        Reel reel(random, nullptr, mode);
        for (qint16 p = 1; p <= 20; ++p)
            reel.addSymbol(p, testPicture(p % 7, p));
        QImage once = blankTarget();
        reel.repaint(once);
        const qint16 r = qint16(0.42 * 20) + 1; // 9
        QCOMPARE(reel.lastSymbol(), r);
        for (int row = 0; row < 3; ++row)
            QVERIFY(once.copy(0, row * 128, 128, 128) == testPicture((r - row) % 7, r - row));
        QImage twice = blankTarget();
        reel.repaint(twice);
        QVERIFY(twice == once);
        QCOMPARE(random.consumed(), std::size_t(2));
    }

    void stripRectsFollowRounding()
    {
        ScriptedRandom random;
        qint16 mode = 1;
        Reel reel(random, nullptr, mode);
        QImage odd(128, 130, QImage::Format_RGB32); // 130 / 4 = 32.5 rounds to the even 32
        odd.fill(Qt::red);
        reel.addSymbol(0, odd);
        QCOMPARE(reel.windowRect(), QRect(0, 0, 128, 12 * 32));
    }

    // Each strip's top is rounded from the exact quarter of the picture height, halves to
    // even; the strip height is the rounded quarter. Read back from what a spin and a repaint
    // put on the window, with every picture row coloured by its own row number.
    void stripRectsRoundTheExactQuarter_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("stripHeight");
        QTest::addColumn<QList<int>>("tops"); // strips 1..4
        QTest::newRow("128") << 128 << 32 << QList<int> {0, 32, 64, 96};
        QTest::newRow("130: 32.5, 65, 97.5") << 130 << 32 << QList<int> {0, 32, 65, 98};
        QTest::newRow("126: 31.5, 63, 94.5") << 126 << 32 << QList<int> {0, 32, 63, 94};
        QTest::newRow("129: 32.25, 64.5, 96.75") << 129 << 32 << QList<int> {0, 32, 64, 97};
        QTest::newRow("131: 32.75, 65.5, 98.25") << 131 << 33 << QList<int> {0, 33, 66, 98};
    }

    void stripRectsRoundTheExactQuarter()
    {
        QFETCH(int, height);
        QFETCH(int, stripHeight);
        QFETCH(QList<int>, tops);
        QImage rows(128, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 128; ++x)
                rows.setPixel(x, y, qRgb(y, 0, 255 - y));
        ScriptedRandom random({}, 0.5);
        qint16 mode = 1;
        Reel reel(random, nullptr, mode);
        for (int p = 1; p <= 20; ++p)
            reel.addSymbol(0, rows);
        QCOMPARE(reel.windowRect(), QRect(0, 0, 128, 12 * stripHeight));

        const auto check = [&](const QImage &window, const char *how) {
            for (int i = 0; i < 12; ++i) {
                const int k = i % 4 + 1;
                for (int dy = 0; dy < stripHeight; ++dy) {
                    const int y = i * stripHeight + dy;
                    const int expected = tops[k - 1] + dy;
                    QVERIFY2(window.pixel(5, y) == qRgb(expected, 0, 255 - expected),
                             qPrintable(QStringLiteral("%1: window row %2 (strip %3) shows picture row %4, not %5")
                                            .arg(how).arg(y).arg(k).arg(qRed(window.pixel(5, y))).arg(expected)));
                }
            }
        };
        QImage spun(128, 12 * stripHeight, QImage::Format_RGB32);
        spun.fill(Qt::black);
        spin(reel, spun, 1, 5);
        check(spun, "spin");
        QImage repainted(spun.size(), QImage::Format_RGB32);
        repainted.fill(Qt::black);
        reel.repaint(repainted);
        check(repainted, "repaint");
    }

    // A spin of n symbols draws one random number per symbol that enters, the last three
    // included, and none once the reel rests. While more than three symbols are still to
    // come, every entering strip is cut from the picture of the drawn blur position, not from
    // the strip's own next stop.
    void fastPhaseDrawsTheBlurPicture_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("reel 1: 18") << 7 << 18;
        QTest::newRow("reel 5: 50 wraps the strip") << 15 << 50;
        QTest::newRow("4: one fast symbol") << 1 << 4;
        QTest::newRow("3: no fast phase") << 1 << 3;
    }

    void fastPhaseDrawsTheBlurPicture()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        ScriptedRandom random({0.99}, 0.99);
        qint16 mode = 1;
        Reel reel(random, nullptr, mode);
        QCOMPARE(random.consumed(), std::size_t(1)); // the new reel's own blur draw
        std::array<QImage, 21> pictures;
        for (qint16 p = 1; p <= 20; ++p) {
            pictures[p] = testPicture(p % 7, p);
            reel.addSymbol(p, pictures[p]);
        }
        QCOMPARE(random.consumed(), std::size_t(1));

        // Blur positions that are never the stop entering at that moment.
        std::vector<int> blurs;
        for (int j = 0; j < length; ++j) {
            const int entering = (start - 1 + j) % 20 + 1;
            const int blur = (entering + 3 + j % 11) % 20 + 1;
            QVERIFY(blur != entering);
            blurs.push_back(blur);
            random.push((blur - 1 + 0.5) / 20.0);
        }

        QImage target = blankTarget();
        reel.setStartSymbol(qint16(start));
        reel.setSymbolsToAnimate(qint16(length));
        int steps = 0;
        bool moving = true;
        while (moving) {
            const int symbol = steps / 4;            // the symbol entering, counted from 0
            const qint16 strip = reel.currentStrip(); // 4, 3, 2, 1
            const bool fast = reel.symbolsToAnimate() > 3;
            moving = reel.animate(target);
            ++steps;
            QCOMPARE(random.consumed(), std::size_t(1 + symbol + 1));
            if (!fast)
                continue;
            QCOMPARE(reel.blurSymbol(), qint16(blurs[std::size_t(symbol)]));
            const QImage entered = target.copy(0, 0, 128, 32);
            QVERIFY2(entered == pictures[blurs[std::size_t(symbol)]].copy(0, (strip - 1) * 32, 128, 32),
                     qPrintable(QStringLiteral("step %1: strip %2 is not from blur position %3")
                                    .arg(steps).arg(strip).arg(blurs[std::size_t(symbol)])));
            // After the fourth strip the whole blur picture stands in the top row.
            if (strip == 1)
                QVERIFY(target.copy(0, 0, 128, 128) == pictures[blurs[std::size_t(symbol)]]);
        }
        QCOMPARE(steps, 4 * length);
        QCOMPARE(random.consumed(), std::size_t(1 + length));

        // At rest the reel draws nothing more, and the rows show the strip's own last stops.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!reel.animate(target));
        QCOMPARE(random.consumed(), std::size_t(1 + length));
        for (int row = 0; row < 3; ++row) {
            const int p = ((start + length - 2 - row) % 20 + 20) % 20 + 1;
            QVERIFY(target.copy(0, row * 128, 128, 128) == pictures[p]);
        }
    }

    void initReelsBuildsTheStrips()
    {
        ScriptedRandom random;
        qint16 mode = 0;
        Reels reels(random, nullptr, mode);
        int yields = 0;
        ReelStrips::fillReels(reels, testPictures(), [&] { ++yields; });
        QCOMPARE(yields, 100);
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(reels(k).symbolCount(), qint16(20));
            QCOMPARE(reels(k).left(), ReelStrips::ReelLeft[k]);
            for (qint16 stop = 1; stop <= 20; ++stop)
                QCOMPARE(reels(k).symbolAt(stop), ReelStrips::strips[k][stop]);
        }
        QCOMPARE(reels(3).symbolAt(1), qint16(5));
        QCOMPARE(reels(2).symbolAt(20), qint16(4));
        for (qint16 stop = 1; stop <= 20; ++stop)
            QVERIFY(reels(3).symbolAt(stop) != 4); // no cherries on the centre reel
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
        QCOMPARE(Reel::offsetOutOfRangeMessage(qint16(offset)), expected);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--getresult-child"), QString::number(offset)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("BOX:") + expected + QStringLiteral("\n")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("RETURNED")), qPrintable(out));
    }

};

// The child shows the real message box, reports its text, presses OK and must then end.
static int getResultChild(int argc, char **argv, qint16 offset)
{
    QApplication app(argc, argv);
    installFatalMessageBox();
    QTimer::singleShot(50, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("BOX:%s\n", qPrintable(box->text()));
            std::fflush(stdout);
            box->accept();
        }
    });
    ScriptedRandom random;
    qint16 mode = 1;
    Reel reel(random, nullptr, mode);
    reel.addSymbol(0, testPicture(0));
    reel.result(offset);
    std::printf("RETURNED\n");
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--getresult-child") == 0)
        return getResultChild(argc, argv, qint16(atoi(argv[2])));
    QApplication app(argc, argv);
    TestReel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reel.moc"
