// SPDX-License-Identifier: MIT
#include "ui/stage/stageview.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Records the regions the view's viewport repaints.
class PaintRecorder : public QObject
{
public:
    // One rectangle for each paint event, in the order they came. It bounds the whole region, so
    // two small areas far apart count as one large one.
    QList<QRect> painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << static_cast<QPaintEvent *>(event)->region().boundingRect();
        // False passes the event on, so the viewport still paints as usual while it is watched.
        return false;
    }
};

// An item that leaves the painter clipped to itself, as a careless paint() might.
class ClippingItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        QGraphicsRectItem::paint(painter, option, widget);
        // Set after the item has drawn itself, so it harms only what is painted next with the same
        // painter.
        painter->setClipRect(rect());
    }
};

} // namespace

// Each test builds its own scene and StageView. The scenes are declared before the view, so the
// view is destroyed while they still exist. Pixel checks use sizes at which the scale is 1, which
// leaves the bars as the only offset between scene and image.
class TestStageView : public QObject
{
    Q_OBJECT

private slots:
    void logicalScreenFillsTheView_data();
    void logicalScreenFillsTheView();
    void barsAreBlackAndTheScreenKeepsItsGround();
    void groundIsPaintedAroundTheOpaqueArea();
    void onlyChangedItemsAreRepainted();
    void oneItemsPainterStateDoesNotHideTheNext();
    void blockingScreenReturnsToThePreviousOne();
    void closingTheWindowEndsABlockingScreen();
    void firstFrameIsReportedOnce();
};

void TestStageView::logicalScreenFillsTheView_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPoint>("topLeft");

    // The scale is the smaller of width / 800 and height / 600, and what is left over is split
    // into two equal bars. For 1920 x 1080 that is the smaller of 2.4 and 1.8: the screen becomes
    // 1440 wide and each bar (1920 - 1440) / 2 = 240.
    const QSize game(800, 600);
    QTest::newRow("1024 x 768") << game << QSize(1024, 768) << 1.28 << QPoint(0, 0);
    QTest::newRow("800 x 600") << game << QSize(800, 600) << 1.0 << QPoint(0, 0);
    QTest::newRow("1000 x 600, bars left and right") << game << QSize(1000, 600) << 1.0 << QPoint(100, 0);
    QTest::newRow("1920 x 1080, bars left and right") << game << QSize(1920, 1080) << 1.8 << QPoint(240, 0);
    QTest::newRow("800 x 800, bars above and below") << game << QSize(800, 800) << 1.0 << QPoint(0, 100);
    QTest::newRow("640 x 480, smaller") << game << QSize(640, 480) << 0.8 << QPoint(0, 0);
    // Another logical size, equal to the view's, has to give scale 1 again.
    QTest::newRow("desktop size restored") << QSize(1024, 768) << QSize(1024, 768) << 1.0 << QPoint(0, 0);
}

void TestStageView::logicalScreenFillsTheView()
{
    QFETCH(QSize, logical);
    QFETCH(QSize, viewSize);
    QFETCH(qreal, scale);
    QFETCH(QPoint, topLeft);

    QGraphicsScene scene;
    StageView view;
    view.showScene(&scene);
    view.setLogicalSize(logical);
    view.resize(viewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A frame or a scroll bar would take pixels from the viewport and spoil the numbers below.
    QCOMPARE(view.viewport()->size(), viewSize);

    QCOMPARE(view.transform().m11(), scale);
    QCOMPARE(view.transform().m22(), scale);
    // Where the screen's top left corner lands is also the thickness of the left and upper bars.
    QCOMPARE(view.mapFromScene(QPointF(0, 0)), topLeft);
    const QPoint bottomRight = topLeft + QPoint(qRound(logical.width() * scale), qRound(logical.height() * scale));
    QCOMPARE(view.mapFromScene(QPointF(logical.width(), logical.height())), bottomRight);
}

void TestStageView::barsAreBlackAndTheScreenKeepsItsGround()
{
    QGraphicsScene scene;
    scene.setBackgroundBrush(QColor(0x40, 0x40, 0x40));
    // An item reaching past the screen's edge is cut off there, and does not shift the screen.
    scene.addRect(QRectF(-20, 280, 60, 40), Qt::NoPen, Qt::red);
    StageView view;
    view.showScene(&scene);
    // No logical size is set, and the checks count on 800 x 600. At 1000 x 600 the scale is 1 with
    // bars 100 wide, so a pixel's scene x is its own x less 100.
    view.resize(1000, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage shot = view.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(50, 300), QColor(Qt::black));
    // The red item starts at scene x -20, which is pixel 80. Black at 95 shows that its part in
    // the bar was cut off, and red at 120 that the rest stayed in place.
    QCOMPARE(shot.pixelColor(95, 300), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(120, 300), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(950, 300), QColor(Qt::black));
    // Two points near opposite corners of the screen, which takes up the pixels from (100, 0) to
    // (899, 599).
    QCOMPARE(shot.pixelColor(101, 1), QColor(0x40, 0x40, 0x40));
    QCOMPARE(shot.pixelColor(898, 598), QColor(0x40, 0x40, 0x40));
}

// The background leaves out the area the items cover, and only that: every pixel around it,
// up to the screen's edge and into the bars, is painted.
void TestStageView::groundIsPaintedAroundTheOpaqueArea()
{
    QGraphicsScene scene;
    scene.setBackgroundBrush(QColor(0x40, 0x40, 0x40));
    // The view reads this property from the scene and leaves the area out of its background. A red
    // item of the same rectangle follows, so what is left out still gets painted.
    scene.setProperty(StageView::OpaqueAreaProperty, QRectF(36, 108, 728, 384));
    scene.addRect(QRectF(36, 108, 728, 384), Qt::NoPen, Qt::red);
    StageView view;
    view.showScene(&scene);
    view.resize(1000, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage shot = view.viewport()->grab().toImage();
    const QColor ground(0x40, 0x40, 0x40);
    // Points close outside the area. It ends at x 36 + 728 = 764 and y 108 + 384 = 492, so its
    // last covered pixels are 763 and 491, and a background cut one row short would show at (500,
    // 107) or (500, 492).
    for (const QPoint &p : {QPoint(100 + 35, 300), QPoint(100 + 765, 300), QPoint(500, 107), QPoint(500, 492),
                            QPoint(101, 1), QPoint(898, 598)})
        QCOMPARE(shot.pixelColor(p), ground);
    // Opposite corner pixels of the area and one well inside it.
    for (const QPoint &p : {QPoint(100 + 36, 108), QPoint(100 + 763, 491), QPoint(500, 300)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::red));
    // The bars must stay black as well; x 99 is the last column before the screen begins.
    for (const QPoint &p : {QPoint(50, 300), QPoint(950, 0), QPoint(99, 599)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::black));
}

// The reels change small rectangles a hundred times a second; the rest of the screen must
// not be repainted with them.
void TestStageView::onlyChangedItemsAreRepainted()
{
    QGraphicsScene scene;
    auto *reel = scene.addRect(QRectF(0, 0, 128, 128), Qt::NoPen, Qt::red);
    reel->setPos(336, 108);
    StageView view;
    view.showScene(&scene);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets the repaints of the opening window pass before the recorder is attached, since those
    // cover the whole view.
    QTest::qWait(50);

    PaintRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    reel->setBrush(Qt::green);
    // Repainting is put off to the event loop, so the test has to wait for the first event.
    QTRY_VERIFY(!recorder.painted.isEmpty());
    // The reel is 128 pixels square. The limit of 200 allows for a margin around it and is still
    // far below the view's 800 x 600.
    for (const QRect &r : recorder.painted)
        QVERIFY2(r.width() < 200 && r.height() < 200,
                 qPrintable(QStringLiteral("%1 x %2").arg(r.width()).arg(r.height())));
}

void TestStageView::oneItemsPainterStateDoesNotHideTheNext()
{
    QGraphicsScene scene;
    auto *first = new ClippingItem(QRectF(0, 0, 50, 50));
    first->setBrush(Qt::red);
    scene.addItem(first);
    auto *second = scene.addRect(QRectF(100, 0, 50, 50), Qt::NoPen, Qt::green);
    // The higher z value puts this item after the clipping one in painting order, which is what
    // exposes it to the leftover clip.
    second->setZValue(1);
    StageView view;
    view.showScene(&scene);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage shot = view.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(25, 25), QColor(Qt::red));
    // x 125 lies outside the first item's clip of 0 to 50, so green appears here only if the view
    // restores the painter between the two.
    QCOMPARE(shot.pixelColor(125, 25), QColor(Qt::green));
}

void TestStageView::blockingScreenReturnsToThePreviousOne()
{
    QGraphicsScene main;
    QGraphicsScene scorecard;
    StageView view;
    view.resize(800, 600);
    view.showScene(&main);
    view.show();

    QGraphicsScene *shownWhileBlocked = nullptr;
    // The timer has to be started first, because runBlocking() does not return until the screen is
    // closed. It fires inside the event loop running there, while the local variables it refers to
    // are still alive.
    QTimer::singleShot(10, &view, [&] {
        shownWhileBlocked = view.scene();
        view.closeBlocking();
    });
    view.runBlocking(&scorecard);

    QCOMPARE(shownWhileBlocked, &scorecard);
    QCOMPARE(view.scene(), &main);
    // The returning scene must be fitted to the view again: 800 x 600 gives scale 1.
    QCOMPARE(view.transform().m11(), 1.0);
}

void TestStageView::closingTheWindowEndsABlockingScreen()
{
    QGraphicsScene main;
    QGraphicsScene scorecard;
    StageView view;
    view.showScene(&main);
    view.show();

    // Closes the window itself and does not call closeBlocking(). If that did not end the wait,
    // runBlocking() would not return and the test would hang.
    QTimer::singleShot(10, &view, [&] { view.close(); });
    view.runBlocking(&scorecard);
    // The earlier scene comes back even though the window is closed.
    QCOMPARE(view.scene(), &main);
}

void TestStageView::firstFrameIsReportedOnce()
{
    QGraphicsScene scene;
    StageView view;
    // Connected before the view is shown, so the first frame cannot be missed.
    QSignalSpy spy(&view, &StageView::firstFrameDrawn);
    view.showScene(&scene);
    view.resize(400, 300);
    view.show();
    QTRY_COMPARE(spy.count(), 1);
    // Two more reasons to paint, one immediate and one through a new size. Neither may send the
    // signal again, and the short wait leaves time for a late one.
    view.viewport()->repaint();
    view.resize(500, 300);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestStageView)
#include "tst_stageview.moc"
