// SPDX-License-Identifier: MIT
// Full screen and the window: where the window goes, and what a switch does to the view.
#include "app/windowmode.h"
#include "ui/stage/stageview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Checks where the game's window is placed on a screen and how switching to full screen and back
// treats it. The placing is a calculation tested with plain rectangles; the switching is run on a
// real view. The window's rectangle is kept apart from the full-screen one, so leaving full screen
// returns to the last window the player had.
class TestWindowMode : public QObject
{
    Q_OBJECT

private slots:
    void placeWindow_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1000, 800);
        // The first window takes 80 percent of the screen, centred: 800 by 640 of 1000 by 800,
        // which leaves 100 at each side and 80 above and below.
        QTest::newRow("first window, centred") << QRect() << screen << QRect(100, 80, 800, 640);
        QTest::newRow("first window on a second screen")
            << QRect() << QRect(1000, 0, 500, 400) << QRect(1050, 40, 400, 320);
        // The position and height stay, but the width of 300 rises to the minimum of 320.
        QTest::newRow("fits: kept") << QRect(10, 20, 300, 250) << screen << QRect(10, 20, 320, 250);
        QTest::newRow("too big: shrunk onto the screen")
            << QRect(-50, 10, 2000, 900) << screen << QRect(0, 0, 1000, 800);
        // Only the position changes: 1000 - 400 gives x 600, and 800 - 300 gives y 500.
        QTest::newRow("hanging off: moved in") << QRect(900, 700, 400, 300) << screen << QRect(600, 500, 400, 300);
        // The wanted size of 400 by 300 is dropped along with the position.
        QTest::newRow("off every screen: first window")
            << QRect(5000, 5000, 400, 300) << screen << QRect(100, 80, 800, 640);
        QTest::newRow("tiny: the smallest window") << QRect(0, 0, 8, 700) << screen << QRect(0, 0, 320, 700);
    }
    void placeWindow()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, screen);
        QFETCH(QRect, placed);
        QCOMPARE(WindowMode::placeWindow(wanted, screen), placed);
    }

    void switchesBetweenFullScreenAndTheWindow()
    {
        StageView view;
        WindowMode mode(view);
        QSignalSpy changed(&mode, &WindowMode::changed);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The rectangle is not used yet; it is kept for the first switch to a window.
        mode.show(true, QRect(40, 30, 400, 300));
        QVERIFY(mode.isFullScreen());
        QVERIFY(view.isFullScreen());
        QCOMPARE(view.geometry(), screen);

        mode.toggleFullScreen();
        QVERIFY(!mode.isFullScreen());
        QVERIFY(!view.isFullScreen());
        QCOMPARE(view.geometry(), QRect(40, 30, 400, 300));

        // The player resizes the window: that is the window to come back to.
        view.setGeometry(50, 60, 500, 320);
        // The window system may report a new geometry later, so the check waits for it.
        QTRY_COMPARE(mode.windowGeometry(), QRect(50, 60, 500, 320));
        mode.toggleFullScreen();
        QCOMPARE(view.geometry(), screen);
        QCOMPARE(mode.windowGeometry(), QRect(50, 60, 500, 320)); // full screen is not the window's size
        mode.setFullScreen(false);
        QCOMPARE(view.geometry(), QRect(50, 60, 500, 320));
        QVERIFY(changed.size() >= 5);
    }

    void startsAsAWindowWhenAsked()
    {
        StageView view;
        WindowMode mode(view);
        mode.show(false, QRect());
        // A window is placed in the available area, without panels or docks, while full screen
        // covers the whole screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(!view.isFullScreen());
        QCOMPARE(view.geometry(), WindowMode::placeWindow(QRect(), screen));
        QVERIFY(view.width() < screen.width());
    }
};

QTEST_MAIN(TestWindowMode)
#include "tst_windowmode.moc"
