// SPDX-License-Identifier: MIT
// When the view draws the frames of what moves: on a grid of the screen's refresh interval, or
// when the window system hands over an update request, never more than one a refresh and
// never while nobody asks.
#include "machine/gameclock.h"
#include "ui/stage/framepacer.h"

#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {
// A window that counts its paints.
class CountingWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};
} // namespace

class TestFramePacer : public QObject
{
    Q_OBJECT

private slots:
    // Frames come one refresh apart while each frame asks for the next, on the grid from the
    // first; asking twice before a frame gives one; and nothing is armed while nobody asks.
    void framesFallOnTheRefreshGrid()
    {
        ManualClock clock;
        QWidget view;
        FramePacer pacer(view, &clock, FramePacer::Source::RefreshRate);
        QCOMPARE(pacer.intervalNs(), qint64(std::llround(1e9 / view.screen()->refreshRate())));
        const qint64 interval = pacer.intervalNs();
        QList<qint64> at;
        int more = 5;
        connect(&pacer, &FramePacer::frameDue, &pacer, [&] {
            QVERIFY(pacer.inFrame());
            at << clock.now();
            if (more-- > 0) {
                pacer.requestFrame();
                pacer.requestFrame();
            }
        });
        QVERIFY(!clock.fireNext()); // nothing asked: nothing wakes
        const qint64 start = clock.now();
        pacer.requestFrame();
        pacer.requestFrame();
        while (clock.fireNext()) { }
        QCOMPARE(at.size(), 6);
        for (int i = 0; i < at.size(); ++i)
            QCOMPARE(at[i] - start, i * interval);
        QVERIFY(!pacer.framePending());

        // A frame asked for long after the last comes at once and starts the grid anew; one
        // asked for soon after waits for its refresh.
        clock.advance(10 * interval + 1234);
        const qint64 later = clock.now();
        more = 1;
        pacer.requestFrame();
        QVERIFY(clock.fireDueNow());
        QCOMPARE(at.last(), later);
        QVERIFY(!clock.fireDueNow());
        QVERIFY(clock.fireNext());
        QCOMPARE(at.last(), later + interval);
    }

    // A late frame keeps the grid; one a whole refresh late starts it from itself.
    void aLateFrameKeepsTheGrid()
    {
        ManualClock clock;
        QWidget view;
        FramePacer pacer(view, &clock, FramePacer::Source::RefreshRate);
        const qint64 interval = pacer.intervalNs();
        QList<qint64> at;
        connect(&pacer, &FramePacer::frameDue, &pacer, [&] {
            at << clock.now();
            if (at.size() < 4)
                pacer.requestFrame();
        });
        const qint64 start = clock.now();
        pacer.requestFrame();
        QVERIFY(clock.fireNext());
        clock.setLateness(interval / 3);
        QVERIFY(clock.fireNext()); // a third of a refresh late
        clock.setLateness(0);
        QVERIFY(clock.fireNext());
        QCOMPARE(at.last() - start, 2 * interval);
        clock.setLateness(interval + interval / 2);
        QVERIFY(clock.fireNext()); // more than a refresh late
        QCOMPARE(at.size(), 4);
        clock.setLateness(0);
        pacer.requestFrame();
        QVERIFY(clock.fireNext());
        QCOMPARE(at.last(), at[3] + interval);
    }

    // Where the window system paces the frames, a frame comes with its update request, and that
    // request is the frame's alone: it does not have the whole window repainted.
    void theWindowSystemsUpdateRequestIsTheFrame()
    {
        CountingWidget view;
        view.resize(200, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        FramePacer pacer(view, nullptr, FramePacer::Source::Compositor);
        QSignalSpy frames(&pacer, &FramePacer::frameDue);
        QSignalSpy ends(&pacer, &FramePacer::frameEnding);
        QTRY_VERIFY(view.paints > 0);
        const int paints = view.paints;
        pacer.requestFrame();
        QVERIFY(pacer.framePending());
        QTRY_COMPARE(frames.size(), 1);
        QCOMPARE(ends.size(), 1);
        QVERIFY(!pacer.framePending());
        QTest::qWait(50);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(view.paints, paints);
    }
};

QTEST_MAIN(TestFramePacer)
#include "tst_framepacer.moc"
