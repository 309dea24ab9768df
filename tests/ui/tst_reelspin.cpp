// SPDX-License-Identifier: MIT
// The spinning reels as the screen works them out: each reel's window from the game's start
// stops and the steps elapsed, the blur from a generator of its own, the stop sound, and the
// frames that show the session's spin where the game clock puts it at each refresh.
#include "support/gamefixture.h"

#include "machine/gamesession.h"
#include "rules/reeloutcome.h"
#include "ui/screens/spinframes.h"

#include <QSet>

#include <cmath>

namespace {
StartStops startsFor(int reel, int start)
{
    StartStops starts {1, 1, 1, 1, 1};
    starts[std::size_t(reel - 1)] = start;
    return starts;
}
} // namespace

class TestReelSpin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void rolledPictureShowsTheComputedWindow_data()
    {
        QTest::addColumn<int>("reel");
        for (int k = 1; k <= GameTables::ReelCount; ++k)
            QTest::addRow("reel %d", k) << k;
    }

    // For every start stop of every reel, spin after spin, the block-copy picture rolled frame
    // by frame (of one, two or three steps) comes to rest showing exactly the symbols worked
    // out from the start stop; drawn afresh at any moment, mid-spin too, it is the same.
    void rolledPictureShowsTheComputedWindow()
    {
        QFETCH(int, reel);
        const ReelPictures pictures = testPictures();
        const QRect column = ReelWindowItem::column(reel);
        ReelSpin reels(7);
        ReelReference rolled(pictures);
        rolled.repaint(reels, reel);
        const auto drawnAfresh = [&] {
            ReelReference fresh(pictures);
            fresh.repaint(reels, reel);
            return fresh.image.copy(column);
        };
        for (int start = 1; start <= GameTables::StopsPerReel; ++start) {
            const int perFrame = start % 3 + 1;
            const StartStops starts = startsFor(reel, start);
            reels.spinFrom(starts);
            QCOMPARE(reels.stepsShown(), 0);
            for (int steps = 1; !reels.resting(); steps += perFrame) {
                reels.showSteps(steps);
                rolled.follow(reels, reel);
                if (steps == 4 || steps == 13 || steps == 61)
                    QVERIFY2(drawnAfresh() == rolled.image.copy(column),
                             qPrintable(QStringLiteral("start %1 step %2").arg(start).arg(steps)));
            }
            QCOMPARE(reels.restStop(reel),
                     ReelOutcome::restStop(start, GameTables::SpinLengths[std::size_t(reel - 1)]));
            const SymbolWindow window = ReelOutcome::window(starts);
            for (int row = 0; row < 3; ++row) {
                const int symbol = window[std::size_t(reel - 1)][std::size_t(row)];
                const QImage shown = rolled.image.copy(column.left(), row * 128, 128, 128);
                QVERIFY2(shown == pictures(reel, symbol),
                         qPrintable(QStringLiteral("start %1 row %2").arg(start).arg(row)));
            }
            QVERIFY(drawnAfresh() == rolled.image.copy(column));
            // And reels put straight where the spin rests show the same.
            ReelSpin placed(99);
            placed.restAt(starts);
            QCOMPARE(placed.windowStrips(reel), reels.windowStrips(reel));
        }
    }

    void fastPhaseShowsTheBlur_data()
    {
        QTest::addColumn<int>("reel");
        for (int k = 1; k <= GameTables::ReelCount; ++k)
            QTest::addRow("reel %d", k) << k;
    }

    // While more than three symbols are still to come, every strip row that comes in is cut
    // from a blurred stop's picture, and the blurred stops vary; the last three come in as
    // the strip's own stops, in strip order.
    void fastPhaseShowsTheBlur()
    {
        QFETCH(int, reel);
        const StartStops starts {7, 3, 15, 20, 1};
        const int start = starts[std::size_t(reel - 1)];
        const int length = GameTables::SpinLengths[std::size_t(reel - 1)];
        ReelSpin reels(11);
        reels.spinFrom(starts);
        QSet<int> blurred;
        for (int step = 1; step <= 4 * length; ++step) {
            reels.showSteps(step);
            const int symbol = (step - 1) / 4;
            const WindowStrip top = reels.windowStrips(reel)[0];
            QCOMPARE(top.strip, 4 - (step - 1) % 4);
            if (length - symbol > 3) {
                QCOMPARE(top.position, reels.blurStop(reel, symbol));
                QVERIFY(top.position >= 1 && top.position <= GameTables::StopsPerReel);
                blurred << top.position;
            } else {
                QCOMPARE(top.position, ReelOutcome::wrapStop(start + symbol));
            }
        }
        QVERIFY2(blurred.size() >= 5, qPrintable(QString::number(blurred.size())));
        QVERIFY(reels.resting() == (reel == GameTables::ReelCount));
    }

    // The blur has a source of its own: the same seed blurs alike, so a window drawn again
    // mid-spin is the one shown, and the next spin from the same stops blurs otherwise. A game
    // draws its five stops from the game's random source and nothing more.
    void theBlursOwnVariety()
    {
        const StartStops starts {4, 4, 4, 4, 4};
        ReelSpin one(5), same(5);
        one.spinFrom(starts);
        same.spinFrom(starts);
        QList<int> first, again, next;
        for (int n = 0; n < 10; ++n) {
            first << one.blurStop(5, n);
            again << same.blurStop(5, n);
        }
        one.showSteps(ReelOutcome::spinSteps());
        one.spinFrom(starts);
        for (int n = 0; n < 10; ++n)
            next << one.blurStop(5, n);
        QCOMPARE(again, first);
        QVERIFY(next != first);

        Game g;
        QVERIFY(g.session().addCredits(100));
        const std::size_t before = g.random.consumed();
        g.script(Outcome::NoWin);
        g.random.append(std::vector<double>(8, 0.25)); // nothing of the game may take these
        g.clickBet(1);
        QCOMPARE(g.spin(), 200);
        g.endPause();
        QCOMPARE(g.random.consumed() - before, std::size_t(5));
        QCOMPARE(g.random.remaining(), std::size_t(8));
    }

    // Before any game each reel rests showing three stops in a row of its strip, chosen by the
    // reels' own generator.
    void beforeAnyGameTheReelsRest()
    {
        QSet<int> firstReelRests;
        for (quint64 seed = 1; seed <= 8; ++seed) {
            const ReelSpin reels(seed);
            QVERIFY(reels.resting());
            for (int k = 1; k <= GameTables::ReelCount; ++k) {
                const int rest = reels.restStop(k);
                for (int row = 0; row < ReelSpin::WindowStrips; ++row)
                    QCOMPARE(reels.windowStrips(k)[std::size_t(row)],
                             (WindowStrip {ReelOutcome::stopInRow(rest, row / 4), row % 4 + 1}));
            }
            firstReelRests << reels.restStop(1);
        }
        QVERIFY(firstReelRests.size() > 1);
    }

    void stopSoundAsEachReelRests_data()
    {
        QTest::addColumn<int>("perFrame");
        QTest::addColumn<QList<int>>("soundedAt");
        QTest::newRow("a step a frame") << 1 << QList<int> {72, 104, 136, 168, 200};
        QTest::newRow("two steps a frame") << 2 << QList<int> {73, 105, 137, 169, 200};
    }

    // Each reel's stop sound plays once, with the frame that shows the reel at rest; reels put
    // at rest play none.
    void stopSoundAsEachReelRests()
    {
        QFETCH(int, perFrame);
        QFETCH(QList<int>, soundedAt);
        SoundLog sound;
        ReelSpin reels(3, &sound);
        reels.restAt({2, 9, 4, 17, 11});
        QVERIFY(sound.played.isEmpty());
        for (int spin = 0; spin < 2; ++spin) {
            sound.played.clear();
            reels.spinFrom({5, 6, 7, 8, 9});
            QList<int> at;
            for (int steps = 1; !reels.resting(); steps += perFrame) {
                const qsizetype before = sound.played.size();
                reels.showSteps(steps);
                reels.showSteps(steps); // the same frame again
                if (sound.played.size() > before)
                    at << reels.stepsShown();
                QVERIFY(sound.played.size() - before <= 1);
            }
            QCOMPARE(at, soundedAt);
            QCOMPARE(sound.played, QStringList(5, QStringLiteral("FW-QuietClonk.wav+alert")));
        }
    }

    void framesShowTheSpinWhereTheClockPutsIt_data()
    {
        QTest::addColumn<double>("atMs"); // from the spin's first step
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<double>>("offsets");
        const QList<int> fast(5, 0);
        QTest::newRow("the first step") << 0.0 << QList<int>(5, 1) << QList<double>(5, 0.0);
        QTest::newRow("a quarter into the second") << 12.5 << QList<int>(5, 2) << QList<double>(5, 0.25);
        QTest::newRow("half way to step 58") << 565.0 << QList<int>(5, 57) << QList<double>(5, 0.5);
        QTest::newRow("a tenth before step 60") << 589.0 << QList<int>(5, 59) << QList<double>(5, 0.9);
        // Reel 1's last step (72) is eased: ahead of the others, as it slows to rest.
        QTest::newRow("half way through reel 1's last step")
            << 705.0 << QList<int>(5, 71) << QList<double> {ReelSpin::lastStepEase(0.5), 0.5, 0.5, 0.5, 0.5};
        QTest::newRow("reel 1's stop") << 710.0 << QList<int> {72, 72, 72, 72, 72} << QList<double>(5, 0.0);
        QTest::newRow("just after it") << 712.5 << QList<int>(5, 72) << QList<double> {0, 0.25, 0.25, 0.25, 0.25};
        QTest::newRow("reel 4's stop") << 1670.0 << QList<int> {72, 104, 136, 168, 168} << QList<double>(5, 0.0);
        QTest::newRow("nine tenths through reel 5's last step")
            << 1989.0 << QList<int> {72, 104, 136, 168, 199} << QList<double> {0, 0, 0, 0, ReelSpin::lastStepEase(0.9)};
        QTest::newRow("the last stop") << 1990.0 << QList<int> {72, 104, 136, 168, 200} << QList<double>(5, 0.0);
        QTest::newRow("long after") << 2600.0 << QList<int> {72, 104, 136, 168, 200} << QList<double>(5, 0.0);
    }

    // A frame at any moment shows each reel where the game clock puts it: the whole steps due
    // by then as the step grid shows them, and the part of the next one, eased in a reel's
    // last. At each stop moment the reels stand on whole rows.
    void framesShowTheSpinWhereTheClockPutsIt()
    {
        QFETCH(double, atMs);
        QFETCH(QList<int>, steps);
        QFETCH(QList<double>, offsets);
        GameRandom random(5);
        ManualClock clock;
        GameSession session({random, clock});
        ReelWindowItem window;
        SpinFrames frames(session, clock, window, nullptr, 1);
        session.start();
        QVERIFY(session.addCredits(100));
        QVERIFY(session.playGame());
        // A frame a refresh of 60 Hz on the way there, as the display would draw them.
        const qint64 start = clock.now();
        const qint64 at = start + qint64(atMs * 1e6);
        while (clock.now() + 16'666'667 < at) {
            clock.advance(16'666'667);
            frames.showFrame();
        }
        clock.advance(at - clock.now());
        frames.showFrame();
        for (int k = 1; k <= 5; ++k) {
            const int last = ReelOutcome::reelSteps(k - 1);
            QCOMPARE(std::min(frames.reels().stepsShown(), last), steps[k - 1]);
            QVERIFY2(std::abs(frames.reels().rowOffset(k) - offsets[k - 1]) < 1e-9,
                     qPrintable(QStringLiteral("reel %1: %2").arg(k).arg(frames.reels().rowOffset(k))));
            QCOMPARE(frames.reels().enteringStrip(k).position > 0, offsets[k - 1] > 0);
        }
        // The game ends, so the next session finds nothing in flight.
        while (session.spinning())
            QVERIFY(clock.fireNext());
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
    }

    void lastStepEaseStartsAtTheStepsSpeedAndEndsAtRest()
    {
        QCOMPARE(ReelSpin::lastStepEase(0), 0.0);
        QCOMPARE(ReelSpin::lastStepEase(1), 1.0);
        const double d = 1e-6;
        QVERIFY(std::abs(ReelSpin::lastStepEase(d) / d - 1) < 1e-4); // a row a step, as before it
        QVERIFY((1 - ReelSpin::lastStepEase(1 - d)) / d < 1e-4);     // no speed at the stop row
        for (double u = 0; u < 1; u += 0.01)
            QVERIFY(ReelSpin::lastStepEase(u + 0.01) > ReelSpin::lastStepEase(u));
    }

    void stopSoundsAtTheirStepsMoments_data()
    {
        QTest::addColumn<qint64>("frameNs"); // 0: no frames drawn
        QTest::addColumn<qint64>("lateness");
        QTest::newRow("no frames") << qint64(0) << qint64(0);
        QTest::newRow("60 Hz") << qint64(16'666'667) << qint64(0);
        QTest::newRow("144 Hz") << qint64(6'944'444) << qint64(0);
        QTest::newRow("no frames, every wake 3 ms late") << qint64(0) << qint64(3'000'000);
    }

    // Each reel stops with its sound at its last step's moment, once, whatever the display's
    // pace: the frames between neither hurry nor delay it. Every reel turns its whole length.
    void stopSoundsAtTheirStepsMoments()
    {
        QFETCH(qint64, frameNs);
        QFETCH(qint64, lateness);
        struct TimedSounds final : SoundRequest
        {
            const GameClock *clock = nullptr;
            QList<qint64> at;
            void playSound(const QString &, bool) override { at << clock->now(); }
        } sound;
        GameRandom random(5);
        ManualClock clock;
        sound.clock = &clock;
        GameSession session({random, clock});
        ReelWindowItem window;
        SpinFrames frames(session, clock, window, &sound, 1);
        session.start();
        QVERIFY(session.addCredits(100));
        std::array<quint32, 5> scrolled {};
        for (int k = 1; k <= 5; ++k)
            scrolled[std::size_t(k - 1)] = frames.reels().scrollCount(k);
        clock.setLateness(lateness);
        const qint64 start = clock.now();
        QVERIFY(session.playGame());
        for (int polls = 0; (session.spinning() || !frames.reels().resting()) && polls < 2000; ++polls) {
            if (frameNs > 0) {
                clock.advance(frameNs);
                frames.showFrame();
            } else {
                QVERIFY(clock.fireNext());
            }
        }
        QVERIFY(frames.reels().resting());
        QList<qint64> expected;
        for (int k = 1; k <= 5; ++k)
            expected << qint64(ReelOutcome::reelSteps(k - 1) - 1) * GameSession::StepNs + lateness;
        for (qint64 &t : sound.at)
            t -= start;
        QCOMPARE(sound.at, expected);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(frames.reels().scrollCount(k) - scrolled[std::size_t(k - 1)],
                     quint32(ReelOutcome::reelSteps(k - 1)));
        clock.setLateness(0);
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
    }

private:
    TestConfigFolder m_config;
};

QTEST_MAIN(TestReelSpin)
#include "tst_reelspin.moc"
