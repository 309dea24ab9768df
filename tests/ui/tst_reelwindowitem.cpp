// SPDX-License-Identifier: MIT
#include "support/gamefixture.h"
#include "ui/screens/gamerecall.h"
#include "ui/stage/palette.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThread>

#include <cmath>

namespace {

Artwork::Backdrop backdropOf(int reel)
{
    return Artwork::reelBackdrop(reel);
}

// The game's own symbol pictures at their logical size, for the block-copy reference.
ReelPictures gamePictures()
{
    return [](int reel, int symbol) { return sharedArtwork().symbol(symbol, backdropOf(reel)); };
}

int edge(double logical, qreal scale)
{
    return int(std::lround(logical * scale));
}

// Mean difference per channel of two images of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Paints the parts of the window a step asked for onto an image kept from step to step, as
// the view does on the screen: those still waiting for a frame, and those the last frame
// handed over (painting a part again with the same state changes nothing).
void paintChanges(ReelWindowItem &window, QImage &screen, qreal scale)
{
    QPainter painter(&screen);
    painter.scale(scale, scale);
    for (const QRect &r : window.pendingChanges() + window.lastFrame()) {
        painter.save();
        painter.setClipRect(QRectF(r));
        QStyleOptionGraphicsItem option;
        option.exposedRect = QRectF(r);
        window.paint(&painter, &option, nullptr);
        painter.restore();
    }
    window.flushChanges();
}

// A view that keeps the regions it was asked to paint, and takes its time if told to.
class RegionView : public QGraphicsView
{
public:
    using QGraphicsView::QGraphicsView;
    QList<QRegion> painted;
    int paintMs = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted.append(event->region());
        QGraphicsView::paintEvent(event);
        QThread::msleep(ulong(paintMs));
    }
};

// The reel window alone on a view at a scale, shown and painted once, its paints since then
// kept.
struct WindowOnView
{
    explicit WindowOnView(qreal scale)
        : window(new ReelWindowItem)
        , view(&scene)
    {
        scene.addItem(window);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setSceneRect(window->boundingRect());
        view.scale(scale, scale);
        view.resize(
            QSize(edge(ReelWindowItem::LogicalSize.width(), scale), edge(ReelWindowItem::LogicalSize.height(), scale)));
    }
    // False when the view was not shown and painted.
    bool show()
    {
        view.show();
        if (!QTest::qWaitForWindowExposed(&view) || !QTest::qWaitFor([&] { return !view.painted.isEmpty(); }))
            return false;
        view.painted.clear();
        return true;
    }

    QGraphicsScene scene;
    ReelWindowItem *window; // the scene's
    RegionView view;
};

// The screen sizes the window is drawn for, by their scale.
void addScaleRows()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("800 x 600") << 1.0;
    QTest::newRow("1024 x 768") << 1.28;
    QTest::newRow("1920 x 1080") << 1.8;
}

} // namespace

class TestReelWindowItem : public QObject
{
    Q_OBJECT

private slots:
    void restingWindowAtEveryScale_data();
    void restingWindowAtEveryScale();
    void incrementalPaintsEqualAWholeRepaint_data();
    void incrementalPaintsEqualAWholeRepaint();
    void betweenStepsEachReelStandsPartOfARowOn_data();
    void betweenStepsEachReelStandsPartOfARowOn();
    void requestsWaitForTheNextFrame();
    void aSlowPaintDoesNotHoldBackTheNextFrame();
    void aFramePaintsOnlyTheReelsThatMoved_data();
    void aFramePaintsOnlyTheReelsThatMoved();

private:
    TestConfigFolder m_config;
};

void TestReelWindowItem::restingWindowAtEveryScale_data()
{
    addScaleRows();
    QTest::newRow("device pixel ratio 2") << 2.0;
}

// Each cell of the screen's window holds the symbol the evaluation reads there, drawn from the
// symbol's own rendering at that size, within a pixel of where the logical cell lands.
void TestReelWindowItem::restingWindowAtEveryScale()
{
    QFETCH(qreal, scale);
    Game g;
    g.clickLines(5); // 10 lines
    g.session().addCredits(1000);
    g.play(Outcome::Lines1289);
    g.countUp();
    g.play(Outcome::NoWin);
    ReelWindowItem &window = *g.s().reelWindow;
    ReelReference logical(gamePictures());
    logical.repaint(*window.reels());
    const QImage shown = window.rendition(scale);
    QCOMPARE(shown.size(), QSize(edge(728, scale), edge(384, scale)));
    if (scale == 1.0)
        QCOMPARE(shown, logical.image);

    const QRgb ground = Palette::Background;
    for (int reel = 1; reel <= 5; ++reel) {
        const int left = ReelWindowItem::column(reel).left();
        const int x0 = edge(left, scale);
        const int x1 = edge(left + 128, scale);
        const QSize symbolSize(x1 - x0, int(std::ceil(128 * scale - 1e-6)));
        // The window's ground on either side of the reel, its picture right inside.
        const int middle = edge(192, scale);
        if (x0 > 0)
            QCOMPARE(shown.pixel(x0 - 2, middle), ground);
        if (x1 + 1 < shown.width())
            QCOMPARE(shown.pixel(x1 + 1, middle), ground);
        for (int row = 1; row <= 3; ++row) {
            const int start = (*g.session().reelStops())[std::size_t(reel - 1)];
            const int rest = ReelOutcome::restStop(start, GameTables::SpinLengths[std::size_t(reel - 1)]);
            const int symbol = ReelOutcome::result(reel - 1, rest, row);
            const QString where = QStringLiteral("reel %1 row %2").arg(reel).arg(row);
            const int y0 = edge((row - 1) * 128, scale);
            const int y1 = edge(row * 128, scale);
            // Away from the cell's edges (where rows of one pixel may come from the neighbour
            // strip) the pixels are the symbol's own rendering at this size.
            const QImage expected = sharedArtwork().symbol(symbol, backdropOf(reel), symbolSize);
            const QRect inner(x0, y0 + 2, x1 - x0, y1 - y0 - 4);
            QVERIFY2(shown.copy(inner) == expected.copy(QRect(0, 2, inner.width(), inner.height())), qPrintable(where));
            // The logical picture holds that symbol in that cell, and of the seven symbols it
            // is the one the shown cell looks most like when the logical pictures are scaled.
            const Artwork::Backdrop backdrop = backdropOf(reel);
            QVERIFY2(logical.image.copy(left, (row - 1) * 128, 128, 128) == sharedArtwork().symbol(symbol, backdrop),
                     qPrintable(where));
            const QRect cell(x0, y0, x1 - x0, y1 - y0);
            const QImage shownCell = shown.copy(cell);
            int likest = -1;
            double least = 1e9;
            for (int candidate = 0; candidate < 7; ++candidate) {
                const QImage scaled = sharedArtwork()
                                          .symbol(candidate, backdrop)
                                          .scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const double difference = meanDifference(shownCell, scaled);
                if (difference < least) {
                    least = difference;
                    likest = candidate;
                }
            }
            QVERIFY2(likest == symbol, qPrintable(where));
        }
    }
}

void TestReelWindowItem::incrementalPaintsEqualAWholeRepaint_data()
{
    addScaleRows();
}

// What the frames ask to have painted again, painted frame by frame at a 60 Hz display's
// pace, gives the same screen as a whole repaint at any moment: mid-spin with the reels part
// of a row on, at rest with win lines, and while the next spin scrolls the painted-out
// strokes away. At a scale of 1, whenever the reels stand on whole rows, that screen is, bit
// for bit, the logical picture rolled by block copies with the strokes drawn and painted out.
void TestReelWindowItem::incrementalPaintsEqualAWholeRepaint()
{
    QFETCH(qreal, scale);
    Game g;
    g.clickLines(5); // 10 lines
    g.session().addCredits(1000);
    ReelWindowItem &window = *g.s().reelWindow;
    g.s().reelWindow->repaintAll();
    QImage screen = window.rendition(scale);
    window.flushChanges();
    ReelReference logical(gamePictures());
    logical.repaint(*window.reels());

    const auto onWholeRows = [&] {
        for (int k = 1; k <= 5; ++k)
            if (window.reels()->rowOffset(k) != 0)
                return false;
        return true;
    };
    int partRowChecks = 0;
    const auto check = [&] {
        QCOMPARE(screen, window.rendition(scale));
        if (!onWholeRows())
            ++partRowChecks;
        else if (scale == 1.0)
            QCOMPARE(screen, logical.image);
    };
    FramePacer &display = g.view.framePacer();
    const auto runGame = [&](const Tops &tops) {
        QList<int> shown;
        for (int line = 1; line <= 10; ++line)
            if (g.lineDrawn(line))
                shown << line;
        g.script(tops);
        g.clickBet(1);
        for (int line : shown)
            logical.stroke(line, Palette::Background);
        paintChanges(window, screen, scale);
        check();
        // Three refreshes of 60 Hz are five steps.
        for (int frames = 0; (g.session().spinning() || !window.reels()->resting()) && frames < 2000; ++frames) {
            g.clock.advance(frames % 3 == 2 ? 16'666'666 : 16'666'667);
            emit display.frameDue();
            logical.follow(*window.reels());
            paintChanges(window, screen, scale);
            if (frames < 14 || frames % 7 == 0 || onWholeRows())
                check();
        }
        g.endPause();
        for (int line = 1; line <= 10; ++line)
            if (g.lineDrawn(line))
                logical.stroke(line, WinLineStrokes::colour(line));
        paintChanges(window, screen, scale);
        check();
    };
    runGame(Outcome::Lines1289);
    QVERIFY(g.lineDrawn(8));
    QVERIFY(g.lineDrawn(2));
    g.countUp();
    runGame(Outcome::NoWin);
    QVERIFY(!g.lineDrawn(8));
    QVERIFY(partRowChecks > 20);
}

void TestReelWindowItem::betweenStepsEachReelStandsPartOfARowOn_data()
{
    QTest::addColumn<double>("position"); // steps of the spin
    QTest::newRow("a quarter into step 3") << 2.25;
    QTest::newRow("half way to step 58") << 57.5;
    QTest::newRow("a tenth before step 60") << 59.9;
    QTest::newRow("half way through reel 1's last step") << 71.5;
    QTest::newRow("reel 1's stop") << 72.0;
    QTest::newRow("three quarters through reel 2's last step") << 103.75;
    QTest::newRow("reel 2's stop") << 104.0;
    QTest::newRow("reel 3's stop") << 136.0;
    QTest::newRow("a third into step 150") << 149.0 + 1.0 / 3;
    QTest::newRow("reel 4's stop") << 168.0;
    QTest::newRow("nine tenths through reel 5's last step") << 199.9;
    QTest::newRow("the last stop") << 200.0;
}

// Part of the way from one step to the next each turning reel stands that part of a row
// lower (eased in its last step), the row to come above it: at a scale of 1 its column is
// the logical picture after the last whole step moved down by that many pixels, with the
// bottom of the next step's row on top. At each stop moment the window is exactly the
// logical picture of the steps so far.
void TestReelWindowItem::betweenStepsEachReelStandsPartOfARowOn()
{
    QFETCH(double, position);
    const StartStops starts {3, 17, 8, 12, 20};
    const int whole = int(std::floor(position));
    const auto logicalAfter = [&](int steps) {
        ReelSpin reels(11);
        reels.spinFrom(starts);
        reels.showSteps(steps);
        ReelReference logical(gamePictures());
        logical.repaint(reels);
        return logical.image;
    };
    const QImage before = logicalAfter(whole);
    const QImage next = logicalAfter(whole + 1);

    ReelSpin reels(11);
    reels.spinFrom(starts);
    reels.showAt(position);
    ReelWindowItem window;
    window.setReels(&reels, GameRecall::symbolSource(sharedArtwork()));
    const QImage shown = window.rendition(1.0);

    QImage expected = before;
    QPainter painter(&expected);
    for (int k = 1; k <= 5; ++k) {
        const int last = ReelOutcome::reelSteps(k - 1);
        const double part = position - whole;
        const double offset = whole >= last ? 0 : whole + 1 == last ? ReelSpin::lastStepEase(part) : part;
        QVERIFY2(std::abs(reels.rowOffset(k) - offset) < 1e-9, qPrintable(QStringLiteral("reel %1").arg(k)));
        const int down = int(std::lround(offset * ReelWindowItem::StripHeight));
        if (down == 0)
            continue;
        const QRect column = ReelWindowItem::column(k);
        painter.drawImage(QPoint(column.left(), down), before,
                          QRect(column.left(), 0, column.width(), column.height() - down));
        painter.drawImage(QPoint(column.left(), 0), next,
                          QRect(column.left(), ReelWindowItem::StripHeight - down, column.width(), down));
    }
    painter.end();
    QCOMPARE(shown, expected);
    if (position == whole)
        QCOMPARE(shown, before);
}

void TestReelWindowItem::requestsWaitForTheNextFrame()
{
    Game g;
    ReelWindowItem &window = *g.s().reelWindow;
    window.flushChanges();
    window.changed(QRect(0, 0, 128, 384));
    window.changed(QRect(150, 0, 128, 384));
    window.changed(QRect(0, 0, 10, 10)); // inside one already asked for
    QCOMPARE(window.pendingChanges().size(), 2);
    QVERIFY(window.refreshRate() >= 1);
    // Not yet due: the end of a batch of steps does not hurry it.
    window.handOverDueFrame();
    QCOMPARE(window.pendingChanges().size(), 2);
    QTRY_VERIFY(window.pendingChanges().isEmpty());

    // Due (a refresh has passed since the last frame): handed over at the end of the batch,
    // without waiting for the event loop.
    QTest::qWait(int(std::ceil(1000 / window.refreshRate())) + 5);
    window.changed(QRect(300, 0, 128, 384));
    QCOMPARE(window.pendingChanges().size(), 1);
    window.handOverDueFrame();
    QVERIFY(window.pendingChanges().isEmpty());
}

// Frames keep their pace when painting one takes a good part of a refresh: the next is due
// one refresh after the last was handed over, not after it was painted.
void TestReelWindowItem::aSlowPaintDoesNotHoldBackTheNextFrame()
{
    WindowOnView shown(1.0);
    QVERIFY(shown.show());
    ReelWindowItem *window = shown.window;
    RegionView &view = shown.view;

    const qint64 interval = window->frameIntervalNs();
    view.paintMs = int(interval / 2'000'000) + 1;
    QElapsedTimer sinceHandedOver;
    sinceHandedOver.start();
    window->changed(ReelWindowItem::column(1));
    window->flushChanges();
    QCOMPARE(view.painted.size(), 1);
    QVERIFY(sinceHandedOver.nsecsElapsed() >= interval / 2);

    while (sinceHandedOver.nsecsElapsed() < interval + 3'000'000)
        QThread::usleep(200);
    window->changed(ReelWindowItem::column(2));
    window->handOverDueFrame();
    QCOMPARE(view.painted.size(), 2);
}

void TestReelWindowItem::aFramePaintsOnlyTheReelsThatMoved_data()
{
    addScaleRows();
}

// Two reels a window apart are painted as two columns, at once: the reels between them and the
// gaps are neither painted nor sent to the screen again, and each column is painted whole
// however its edges fall on the screen's pixels.
void TestReelWindowItem::aFramePaintsOnlyTheReelsThatMoved()
{
    QFETCH(qreal, scale);

    WindowOnView shown(scale);
    QVERIFY(shown.show());
    ReelWindowItem *window = shown.window;
    RegionView &view = shown.view;

    window->changed(ReelWindowItem::column(1));
    window->changed(ReelWindowItem::column(5));
    window->flushChanges();
    QCOMPARE(view.painted.size(), 1);
    const QRegion painted = view.painted.first();
    const auto onScreen = [&](const QRect &logical) {
        return QRect(QPoint(edge(logical.left(), scale), edge(logical.top(), scale)),
                     QPoint(edge(logical.left() + logical.width(), scale) - 1,
                            edge(logical.top() + logical.height(), scale) - 1));
    };
    const QRegion columns = QRegion(onScreen(ReelWindowItem::column(1))) + onScreen(ReelWindowItem::column(5));
    QVERIFY((columns - painted).isEmpty());
    // At most the pixel a column's edge falls into beyond it.
    QRegion widened;
    for (const QRect &column : columns)
        widened += column.adjusted(-1, -1, 1, 1);
    QVERIFY((painted - widened).isEmpty());
    if (scale == 1.0)
        QCOMPARE(painted, columns);
}

QTEST_MAIN(TestReelWindowItem)
#include "tst_reelwindowitem.moc"
