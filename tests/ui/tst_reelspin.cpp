// SPDX-License-Identifier: MIT
// The spinning reels as the screen works them out: each reel's window from the game's start
// stops and the steps elapsed, the blur from a generator of its own, the stop sound, and the
// frames that show the session's spin a refresh's worth of steps at a time.
#include "support/gamefixture.h"

#include "machine/gamesession.h"
#include "rules/reeloutcome.h"
#include "ui/screens/spinframes.h"

#include <QSet>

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

    void framesFollowTheStepGrid_data()
    {
        QTest::addColumn<int>("perFrame");
        QTest::addColumn<qint64>("lateness");
        QTest::addColumn<int>("stalledWake"); // the wake that comes 95 ms late; -1 none
        QTest::newRow("60 Hz: two steps a frame") << 2 << qint64(0) << -1;
        QTest::newRow("30 Hz: three steps a frame") << 3 << qint64(0) << -1;
        QTest::newRow("a step a frame") << 1 << qint64(0) << -1;
        QTest::newRow("each wake 3 ms late") << 2 << qint64(3'000'000) << -1;
        QTest::newRow("each wake 25 ms late") << 2 << qint64(25'000'000) << -1;
        QTest::newRow("one wake stalled") << 2 << qint64(0) << 10;
    }

    // The screen wakes once a frame's worth of steps, on the session's grid from the spin's
    // first step, and shows the steps elapsed: a late frame does not put the next back, and
    // frames missed by a stall are not shown in a burst. Every reel turns its whole length
    // and stops with its sound whatever the frames.
    void framesFollowTheStepGrid()
    {
        QFETCH(int, perFrame);
        QFETCH(qint64, lateness);
        QFETCH(int, stalledWake);
        GameRandom random(5);
        ManualClock clock;
        SettingsStore store;
        SoundLog sound;
        GameSession session({random, clock, nullptr, store});
        ReelWindowItem window;
        SpinFrames frames(session, clock, window, &sound, 1);
        QCOMPARE(frames.stepsPerFrame(), 2); // off any screen, a 60 Hz one
        frames.setStepsPerFrame(perFrame);
        session.start();
        QVERIFY(session.addCredits(100));

        std::array<quint32, 5> scrolled {};
        for (int k = 1; k <= 5; ++k)
            scrolled[std::size_t(k - 1)] = frames.reels().scrollCount(k);
        const qint64 start = clock.now();
        QVERIFY(session.playGame());
        struct Frame
        {
            qint64 at;
            int steps;
            bool stalled;
        };
        QList<Frame> shown;
        for (int wakes = 0; (session.spinning() || !frames.reels().resting()) && wakes < 500; ++wakes) {
            const int before = frames.reels().stepsShown();
            const bool wasSpinning = session.spinning();
            clock.setLateness(wakes == stalledWake ? 95'000'000 : lateness);
            QVERIFY(clock.fireNext());
            // Every wake is a frame that shows steps not yet shown, or the session's at the end.
            if (frames.reels().stepsShown() != before)
                shown.append({clock.now() - start, frames.reels().stepsShown(), wakes == stalledWake});
            else
                QVERIFY2(wasSpinning && !session.spinning(), qPrintable(QStringLiteral("wake %1").arg(wakes)));
        }
        QVERIFY(frames.reels().resting());
        QCOMPARE(shown.last().steps, 200);
        for (int i = 0; i < shown.size(); ++i) {
            const Frame &f = shown[i];
            QCOMPARE(f.steps, std::min<int>(200, int(f.at / GameSession::StepNs) + 1));
            if (!f.stalled)
                QCOMPARE((f.at - lateness) % (perFrame * GameSession::StepNs), qint64(0));
            // After a stall the next frame comes at its moment on the grid, however soon.
            if (i > 0 && !shown[i - 1].stalled)
                QVERIFY(f.at - shown[i - 1].at >= perFrame * GameSession::StepNs);
        }
        if (lateness == 0 && stalledWake < 0) {
            QCOMPARE(shown.size(), 1 + (199 + perFrame - 1) / perFrame);
            QCOMPARE(shown.first().at, 0);
            QCOMPARE(shown.first().steps, 1);
        }
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(frames.reels().scrollCount(k) - scrolled[std::size_t(k - 1)],
                     quint32(ReelOutcome::reelSteps(k - 1)));
        QCOMPARE(sound.played.size(), 5);
        // The game ends, so the next session finds nothing in flight.
        clock.setLateness(0);
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
    }

private:
    TestConfigFolder m_config;
};

QTEST_MAIN(TestReelSpin)
#include "tst_reelspin.moc"
