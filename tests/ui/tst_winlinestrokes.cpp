// SPDX-License-Identifier: MIT
// The strokes of winning lines, read back from the pixels of the reel window as the screen
// draws it at one device pixel per logical pixel.
#include "ui/screens/reelspin.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/winlinestrokes.h"

#include <QApplication>
#include <QImage>
#include <QLineF>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb Back = 0xff404040;  // the empty reel window's dark grey
constexpr QRgb Green = 0xff46ff03; // &H0003FF46
constexpr QRgb Blue = 0xff0062ed;  // &H00ED6200

QImage blankWindow()
{
    QImage window(728, 384, QImage::Format_RGB32);
    window.fill(Back);
    return window;
}

// The reel window under the strokes, its reels drawn without pictures.
struct StrokedWindow
{
    ReelSpin reels {0};
    ReelWindowItem item;
    WinLineStrokes strokes;

    explicit StrokedWindow(std::function<void(const QRect &)> changed = {})
        : strokes(std::move(changed))
    {
        item.setReels(&reels, {});
        item.setWinLines(&strokes);
    }
    QImage window() const { return item.rendition(1.0); }
};

// Distance from the centre of pixel (x, y) to the segment from a to b.
double distanceToSegment(int x, int y, const QPointF &a, const QPointF &b)
{
    const QPointF p(x + 0.5, y + 0.5);
    const QPointF ab = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

class TestWinLineStrokes : public QObject
{
    Q_OBJECT

private slots:
    void strokeShapeAndColour_data();
    void strokeShapeAndColour();
    void colourOfAnyOtherLineIsBlack();
    void erasePaintsTheStrokesOut();
};

void TestWinLineStrokes::strokeShapeAndColour_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QLineF>("segment");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("1 middle, gold") << 1 << QLineF(55, 191, 357, 191) << Green;
    QTest::newRow("2 top, gold") << 2 << QLineF(55, 64, 357, 64) << Green;
    QTest::newRow("3 bottom, gold") << 3 << QLineF(55, 320, 357, 320) << Green;
    QTest::newRow("4 down, gold") << 4 << QLineF(70, 78, 353, 305) << Green;
    QTest::newRow("5 up, gold") << 5 << QLineF(70, 305, 353, 78) << Green;
    QTest::newRow("6 middle, silver") << 6 << QLineF(369, 191, 660, 191) << Green;
    QTest::newRow("7 top, silver") << 7 << QLineF(369, 64, 660, 64) << Green;
    QTest::newRow("8 bottom, silver, blue") << 8 << QLineF(369, 320, 660, 320) << Blue;
    QTest::newRow("9 down, silver") << 9 << QLineF(375, 78, 648, 305) << Green;
    QTest::newRow("10 up, silver") << 10 << QLineF(375, 305, 648, 78) << Green;
}

// A stroke 7 pixels wide with round ends: every pixel within 2.5 of the segment is the line's
// colour, and nothing further than the half pen plus one pixel of edge is touched. The target
// is told of a rectangle that holds every changed pixel.
void TestWinLineStrokes::strokeShapeAndColour()
{
    QFETCH(int, line);
    QFETCH(QLineF, segment);
    QFETCH(QRgb, colour);

    QCOMPARE(WinLineStrokes::colour(int(line)) | 0xff000000, colour);
    QCOMPARE(WinLineStrokes::PenWidth, 7);

    QRect told;
    StrokedWindow w([&told](const QRect &r) { told |= r; });
    w.strokes.drawWinLine(int(line));
    QVERIFY(w.strokes.isShown(int(line)));
    const QImage window = w.window();

    const double core = 7 / 2.0 - 1.0;
    const double reach = 7 / 2.0 + 1.0;
    const QRectF near = QRectF(segment.p1(), segment.p2()).normalized().adjusted(-reach, -reach, reach, reach);
    int coloured = 0;
    for (int y = 0; y < window.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(window.constScanLine(y));
        for (int x = 0; x < window.width(); ++x) {
            const QRgb pixel = row[x] | 0xff000000;
            const double d =
                near.contains(x + 0.5, y + 0.5) ? distanceToSegment(x, y, segment.p1(), segment.p2()) : reach + 1;
            if (d <= core && pixel != colour)
                QFAIL(qPrintable(
                    QStringLiteral("(%1, %2) at %3 from the line is %4").arg(x).arg(y).arg(d).arg(pixel, 8, 16)));
            if (d > reach && pixel != Back)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) at %3 from the line is %4: stroke too wide")
                                     .arg(x)
                                     .arg(y)
                                     .arg(d)
                                     .arg(pixel, 8, 16)));
            if (pixel != Back) {
                if (!told.contains(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) changed outside the update").arg(x).arg(y)));
                ++coloured;
            }
        }
    }
    // Across the middle of the stroke, a column holds the pen's width (slanted by the line's
    // angle), give or take an edge pixel.
    const int midX = int(segment.center().x());
    int across = 0;
    for (int y = 0; y < window.height(); ++y)
        across += (window.pixel(midX, y) | 0xff000000) != Back;
    const double slanted = 7 / std::abs(std::cos(qDegreesToRadians(segment.angle())));
    QVERIFY2(across >= slanted - 1.5 && across <= slanted + 1.5,
             qPrintable(QStringLiteral("%1 pixels across, pen %2").arg(across).arg(slanted)));

    // The area painted is about the pen's width times the length, ends rounded.
    const double area = segment.length() * 7 + 3.14159 * 3.5 * 3.5;
    QVERIFY2(coloured >= area * 0.9 && coloured <= area * 1.15, qPrintable(QString::number(coloured)));
}

void TestWinLineStrokes::colourOfAnyOtherLineIsBlack()
{
    for (int line : {int(0), int(11), int(-1)}) {
        QCOMPARE(WinLineStrokes::colour(line), 0u);
        StrokedWindow w;
        w.strokes.drawWinLine(line);
        QCOMPARE(w.window(), blankWindow());
        QVERIFY(!w.strokes.isShown(line));
    }
}

// Erasing takes the strokes off the window, tells the window which strokes went, and tells
// the screen where to draw again.
void TestWinLineStrokes::erasePaintsTheStrokesOut()
{
    QRect told;
    StrokedWindow w([&told](const QRect &r) { told |= r; });
    QList<int> erased;
    w.strokes.setErasedHandler([&erased](int line) { erased << line; });
    w.strokes.eraseAllWinLines();
    QVERIFY(erased.isEmpty()); // nothing shown, nothing erased
    QVERIFY(told.isEmpty());

    w.strokes.drawWinLine(2);
    w.strokes.drawWinLine(8);
    QImage window = w.window();
    QCOMPARE(window.pixel(200, 64), Green);
    QCOMPARE(window.pixel(500, 320), Blue);
    QCOMPARE(window.pixel(200, 191), Back); // line 1 was never shown

    told = {};
    w.strokes.eraseAllWinLines();
    QCOMPARE(erased, (QList<int> {2, 8}));
    QVERIFY(!w.strokes.isShown(2) && !w.strokes.isShown(8));
    QVERIFY(told.contains(WinLineStrokes::area(2)) && told.contains(WinLineStrokes::area(8)));
    QCOMPARE(w.window(), blankWindow());
}

QTEST_MAIN(TestWinLineStrokes)
#include "tst_winlinestrokes.moc"
