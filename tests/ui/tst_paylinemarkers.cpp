// SPDX-License-Identifier: MIT
// The line plates beside the reels: where each stands and which picture it shows.
#include "ui/screens/paylinemarkers.h"
#include "ui/stage/stageitems.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QTest>

#include <array>
#include <memory>

namespace {

QPixmap plate(int line, bool on)
{
    QPixmap p(35, 42);
    p.fill(on ? QColor(line * 20, 200, 0) : QColor(line * 20, 60, 60));
    return p;
}

// Ten markers over images of their own, as the main screen sets them up.
struct MarkerRig
{
    QGraphicsScene scene;
    std::array<ImageItem *, 11> images {};
    PayLineMarkers markers;

    MarkerRig()
    {
        for (int line = 1; line <= 10; ++line) {
            images[line] = new ImageItem;
            scene.addItem(images[line]);
            markers.add(line, images[line], plate(line, true), plate(line, false));
        }
        markers.arrange();
    }
};

} // namespace

class TestPayLineMarkers : public QObject
{
    Q_OBJECT

private slots:
    void placesAndPictures_data();
    void placesAndPictures();
    void arrangePutsEveryMarkerInPlace();
};

void TestPayLineMarkers::placesAndPictures_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QPoint>("place");
    // Left column from the top: 4, 2, 1, 3, 5; right column: 10, 7, 6, 8, 9.
    QTest::newRow("1") << 1 << QPoint(0, 278);
    QTest::newRow("2") << 2 << QPoint(0, 193);
    QTest::newRow("3") << 3 << QPoint(0, 364);
    QTest::newRow("4") << 4 << QPoint(0, 108);
    QTest::newRow("5") << 5 << QPoint(0, 449);
    QTest::newRow("6") << 6 << QPoint(765, 278);
    QTest::newRow("7") << 7 << QPoint(765, 193);
    QTest::newRow("8 bottom row of the silver half") << 8 << QPoint(765, 364);
    QTest::newRow("9 enters at the bottom") << 9 << QPoint(765, 449);
    QTest::newRow("10 enters at the top") << 10 << QPoint(765, 108);
}

// Each marker stands at its place, and shows its enabled plate exactly when its line is among
// the lines played, for every number of lines the player can choose.
void TestPayLineMarkers::placesAndPictures()
{
    QFETCH(int, line);
    QFETCH(QPoint, place);
    MarkerRig rig;
    QCOMPARE(PayLineMarkers::position(int(line)), place);
    QCOMPARE(rig.images[line]->pos(), QPointF(place));
    for (int played : {10, 7, 5, 3, 1, 10}) {
        rig.markers.show(played);
        const bool on = line <= played;
        QVERIFY2(rig.images[line]->picture().toImage() == plate(line, on).toImage(),
                 qPrintable(QStringLiteral("%1 lines played").arg(played)));
        QCOMPARE(rig.markers.marker(int(line)).isEnabled(), on);
        QCOMPARE(rig.images[line]->boundingRect(), QRectF(0, 0, 35, 42));
    }
}

void TestPayLineMarkers::arrangePutsEveryMarkerInPlace()
{
    MarkerRig rig;
    for (int line = 1; line <= 10; ++line)
        rig.images[line]->setPos(400, 300);
    rig.markers.arrange();
    for (int line = 1; line <= 10; ++line)
        QCOMPARE(rig.images[line]->pos(), QPointF(PayLineMarkers::position(line)));
    QCOMPARE(PayLineMarkers::position(0), QPoint());
    QCOMPARE(PayLineMarkers::position(11), QPoint());
}

QTEST_MAIN(TestPayLineMarkers)
#include "tst_paylinemarkers.moc"
