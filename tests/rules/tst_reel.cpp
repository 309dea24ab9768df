// SPDX-License-Identifier: MIT
#include "support/reelfixture.h"

#include "app/fatalmessage.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"
#include "rules/symbol.h"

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
        QTest::newRow("17 for 18 wraps") << 17 << 18 << 14 << 13 << 12 << 15;
        QTest::newRow("1 for 20 ends on the wrap") << 1 << 20 << 20 << 19 << 18 << 1;
        QTest::newRow("5 for 3") << 5 << 3 << 7 << 6 << 5 << 8;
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
        QCOMPARE(QList<int>({ReelOutcome::stopInRow(rest, 0), ReelOutcome::stopInRow(rest, 1),
                             ReelOutcome::stopInRow(rest, 2)}),
                 QList<int>({top, middle, bottom}));
    }

    void stopSoundOncePerSpin()
    {
        NumberedReel r;
        r.reel.setStartSymbol(3);
        r.reel.setSymbolsToAnimate(18);
        for (int call = 1; call <= 71; ++call)
            QVERIFY2(r.reel.step(), qPrintable(QString::number(call)));
        QVERIFY(r.sound.played.isEmpty());
        QVERIFY(!r.reel.step());
        QCOMPARE(r.sound.played, QStringList {QStringLiteral("FW-QuietClonk.wav+alert")});
        for (int call = 0; call < 10; ++call)
            QVERIFY(!r.reel.step());
        QCOMPARE(r.sound.played.size(), 1);
        // Moving again re-arms the sound for the next stop.
        spin(r.reel, 1, 3);
        QCOMPARE(r.sound.played.size(), 2);
    }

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

    void firstWindowShowsThreeConsecutiveStops()
    {
        ScriptedRandom random({0.0, 0.42}, 0.0); // construction draw, then the first window's draw
        Reel reel(random, nullptr);
        for (int p = 1; p <= 20; ++p)
            reel.addSymbol(p);
        reel.restoreWindow();
        const int r = int(0.42 * 20) + 1; // 9
        QCOMPARE(reel.lastSymbol(), r);
        for (int row = 0; row < 12; ++row)
            QCOMPARE(reel.windowStrips()[std::size_t(row)], (WindowStrip {int(r - row / 4), int(row % 4 + 1)}));
        const auto once = reel.windowStrips();
        reel.restoreWindow();
        QCOMPARE(reel.windowStrips(), once);
        QCOMPARE(random.consumed(), std::size_t(2));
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

    void fillReelsBuildsTheStrips()
    {
        ScriptedRandom random;
        Reels reels(random, nullptr);
        ReelStrips::fillReels(reels);
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(reels(k).symbolCount(), int(20));
            for (int stop = 1; stop <= 20; ++stop)
                QCOMPARE(reels(k).symbolAt(stop), ReelStrips::symbolAt(k - 1, stop));
        }
        QCOMPARE(reels(3).symbolAt(1), int(5));
        QCOMPARE(reels(2).symbolAt(20), int(4));
        for (int stop = 1; stop <= 20; ++stop)
            QVERIFY(reels(3).symbolAt(stop) != Symbol::Cherries); // no cherries on the centre reel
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
        QCOMPARE(Reel::offsetOutOfRangeMessage(int(offset)), expected);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--getresult-child"), QString::number(offset)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("BOX:") + expected + QStringLiteral("\n")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("RETURNED")), qPrintable(out));
    }
};

// The child shows the real message box, reports its text, presses OK and must then end.
static int getResultChild(int argc, char **argv, int offset)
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
    Reel reel(random, nullptr);
    reel.addSymbol(0);
    reel.result(offset);
    std::printf("RETURNED\n");
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--getresult-child") == 0)
        return getResultChild(argc, argv, int(atoi(argv[2])));
    QApplication app(argc, argv);
    TestReel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reel.moc"
