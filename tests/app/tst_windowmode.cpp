// SPDX-License-Identifier: MIT
// Full screen and the window: where the window goes, and what a switch does to the view.
#include "app/windowmode.h"
#include "ui/stage/stageview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestWindowMode : public QObject
{
    Q_OBJECT

private slots:
    void placeWindow_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("first window, centred") << QRect() << screen << QRect(192, 108, 1536, 864);
        QTest::newRow("first window on a second screen")
            << QRect() << QRect(1920, 0, 1280, 1024) << QRect(2048, 102, 1024, 819);
        QTest::newRow("first window on a low screen") << QRect() << QRect(0, 0, 1024, 600) << QRect(102, 60, 819, 480);
        QTest::newRow("fits: kept") << QRect(10, 20, 900, 700) << screen << QRect(10, 20, 900, 700);
        QTest::newRow("too big: shrunk onto the screen")
            << QRect(-50, 10, 2000, 1200) << screen << QRect(0, 0, 1920, 1080);
        QTest::newRow("hanging off: moved in") << QRect(1800, 900, 900, 700) << screen << QRect(1020, 380, 900, 700);
        QTest::newRow("off every screen: first window")
            << QRect(5000, 5000, 900, 700) << screen << QRect(192, 108, 1536, 864);
        // Below the stage's own size its smallest texts could no longer be read.
        QTest::newRow("tiny: the smallest window") << QRect(0, 0, 200, 150) << screen << QRect(0, 0, 800, 600);
        QTest::newRow("narrow: the smallest width") << QRect(0, 0, 8, 700) << screen << QRect(0, 0, 800, 700);
        QTest::newRow("a window on a screen smaller than the stage")
            << QRect(0, 0, 200, 150) << QRect(0, 0, 640, 480) << QRect(0, 0, 512, 384);
    }
    void placeWindow()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, screen);
        QFETCH(QRect, placed);
        QCOMPARE(WindowMode::placeWindow(wanted, screen, WindowMode::minimumSize(QSize(800, 600), screen)), placed);
    }

    // The window cannot be made smaller than the stage at its own scale.
    void windowNoSmallerThanTheStage()
    {
        StageView view;
        WindowMode mode(view);
        mode.show(false, QRect());
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QCOMPARE(view.minimumSize(), view.logicalSize().boundedTo(screen * WindowMode::FirstWindowShare));
        view.resize(200, 150);
        QCOMPARE(view.size(), view.minimumSize());
    }

    void switchesBetweenFullScreenAndTheWindow()
    {
        StageView view;
        // A stage smaller than the test's screen, so a window of it is smaller than the screen.
        view.setLogicalSize(QSize(400, 300));
        WindowMode mode(view);
        QSignalSpy changed(&mode, &WindowMode::changed);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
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
        view.setLogicalSize(QSize(400, 300));
        WindowMode mode(view);
        mode.show(false, QRect());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(!view.isFullScreen());
        QCOMPARE(view.geometry(), WindowMode::placeWindow(QRect(), screen, view.minimumSize()));
        QVERIFY(view.width() < screen.width());
    }
};

QTEST_MAIN(TestWindowMode)
#include "tst_windowmode.moc"
