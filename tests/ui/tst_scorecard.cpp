// SPDX-License-Identifier: MIT
#include "rules/gamerules.h"
#include "rules/lineevaluator.h"
#include "ui/art/artwork.h"
#include "ui/screens/paytablepicture.h"
#include "ui/screens/scorecard.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace Symbol;
using PayTablePicture::Row;

// Checks the pay table card from its figures outwards: what the rows print, whether those amounts
// match the game's rules, how the picture is painted, and how the screen places it and its exit
// button. The artwork and the composed picture are made once and shared, and the tests only read
// them. The last test runs the card's blocking call in a real window, so its click and its
// emergency stop must be set up before that call.
class TestScoreCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The artwork must exist before the picture composed from it, and it is kept because the
        // layout test compares its reel symbols with what was painted.
        m_art = std::make_unique<Artwork>();
        m_picture = PayTablePicture::compose(*m_art);
    }

    void cardFigures_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("allLines");
        QTest::addColumn<QString>("line8");
        const char *const dash = "\u2014";
        QTest::newRow("triple bars") << 0 << "200"
                                     << "2000";
        QTest::newRow("double bars") << 1 << "100"
                                     << "300";
        QTest::newRow("single bars") << 2 << "50"
                                     << "200";
        QTest::newRow("any bars") << 3 << "20" << dash;
        QTest::newRow("bells") << 4 << "18" << dash;
        QTest::newRow("plums") << 5 << "14" << dash;
        QTest::newRow("oranges") << 6 << "10" << dash;
        QTest::newRow("two cherries") << 7 << "5" << dash;
        QTest::newRow("one cherry") << 8 << "2" << dash;
    }

    void cardFigures()
    {
        QFETCH(int, row);
        QFETCH(QString, allLines);
        QFETCH(QString, line8);
        const Row r = PayTablePicture::rows()[size_t(row)];
        QCOMPARE(r.allLinesText(), allLines);
        QCOMPARE(r.line8Text(), line8);
    }

    // Every combination a row stands for pays what the row prints, on every line.
    void rowsAgreeWithTheRules()
    {
        const auto rows = PayTablePicture::rows();
        // Hands back the result instead of checking it here: a QVERIFY inside a lambda would leave
        // only the lambda, and the loops would run on.
        const auto pays = [&](int line, int s1, int s2, int s3, const Row &row) {
            return LineEvaluator::linePay(line, s1, s2, s3) == (line == 8 ? row.line8 : row.allLines);
        };
        const int bars[] = {SingleBar, DoubleBar, TripleBar};
        const int notCherries[] = {SingleBar, DoubleBar, TripleBar, Bell, Plum, Orange};
        for (int line = 1; line <= 10; ++line) {
            for (int k = 0; k < 3; ++k)
                QVERIFY(pays(line, rows[k].symbol, rows[k].symbol, rows[k].symbol, rows[k]));
            // Of the 27 ordered bar triples, the three of a kind were tried above; the 24 mixed
            // ones belong to the any bars row.
            for (int a : bars)
                for (int b : bars)
                    for (int c : bars)
                        if (a != b || b != c)
                            QVERIFY(pays(line, a, b, c, rows[3]));
            // Bells, plums and oranges pay the same for three of a kind as for two followed by any
            // bar on the third reel.
            for (int k = 4; k <= 6; ++k) {
                QVERIFY(pays(line, rows[k].symbol, rows[k].symbol, rows[k].symbol, rows[k]));
                for (int bar : bars)
                    QVERIFY(pays(line, rows[k].symbol, rows[k].symbol, bar, rows[k]));
            }
            // Cherries are tried from the left: two and then another symbol for row 7, one and
            // then two others for row 8. Keeping cherries out of the other places stops a case
            // from turning into a different combination.
            for (int other : notCherries) {
                QVERIFY(pays(line, Cherries, Cherries, other, rows[7]));
                for (int third : notCherries)
                    QVERIFY(pays(line, Cherries, other, third, rows[8]));
            }
        }
    }

    void pictureLayout()
    {
        using namespace PayTablePicture;
        QCOMPARE(m_picture.size(), QSize(800, 600));
        const auto colourAt = [&](int x, int y) { return m_picture.pixelColor(x, y); };
        // Black all round the panel x 168..587, y 36..535.
        for (const QPoint pt : {QPoint(0, 0), QPoint(167, 300), QPoint(588, 300), QPoint(400, 35), QPoint(400, 536),
                                QPoint(799, 599), QPoint(650, 560)})
            QCOMPARE(colourAt(pt.x(), pt.y()), QColor(Qt::black));
        // Columns 168 and 587 lie one pixel inside the black points tested above, so together they
        // fix both side edges exactly.
        QVERIFY(colourAt(168, 300) != QColor(Qt::black));
        QVERIFY(colourAt(587, 300) != QColor(Qt::black));

        // The two pay columns: yellow-green for all lines, teal for line 8.
        const int y = rowBand(4).top() + 3;
        const QColor all = colourAt(AllLinesColumn.left() + 4, y);
        const QColor line8 = colourAt(Line8Column.left() + 4, y);
        // Bounds on the channels, not exact colours: the shade may vary as long as the hue holds.
        QVERIFY(all.green() > 150 && all.red() > 120 && all.blue() < 100);
        QVERIFY(line8.green() > 100 && line8.blue() > 100 && line8.red() < 40);

        // The boxes take the reel backdrops: olive for gold on the left, grey for silver.
        QCOMPARE(colourAt(GoldBox.left() + 4, GoldBox.top() + 4), Artwork::backdropColour(Artwork::Backdrop::Gold));
        QCOMPARE(colourAt(SilverBox.right() - 4, SilverBox.top() + 4),
                 Artwork::backdropColour(Artwork::Backdrop::Silver));

        // Each combination shows the reel pictures themselves: row 1 starts with the triple bar.
        const QRect band = rowBand(0);
        // The first symbol is 34 pixels square, starts at x 186 and is centred in the height of
        // its band.
        const QImage drawn = m_picture.copy(186, band.top() + (band.height() - 34) / 2, 34, 34);
        // Mean difference per colour channel over the inner 30 x 30 pixels; two pixels on each
        // side are left out, so blending at the edges does not count. Pictures that differ by 10
        // in every channel give 10.
        const auto distance = [&](int symbol) {
            const QImage reel = m_art->symbol(symbol, Artwork::Backdrop::Gold)
                                    .scaled(34, 34, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double sum = 0;
            for (int yy = 2; yy < 32; ++yy)
                for (int xx = 2; xx < 32; ++xx) {
                    const QRgb a = drawn.pixel(xx, yy);
                    const QRgb b = reel.pixel(xx, yy);
                    sum +=
                        std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            return sum / (30 * 30 * 3);
        };
        QVERIFY2(distance(TripleBar) < 12, qPrintable(QString::number(distance(TripleBar))));
        // A small distance alone could come from a measure that finds all symbols alike, so the
        // bell has to be clearly further off.
        QVERIFY(distance(Bell) > 3 * distance(TripleBar));
    }

    void centredOnTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPointF>("place");
        QTest::newRow("800 x 600") << QSize(800, 600) << QPointF(0, 0);
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QPointF(112, 84);
        // (801 - 800) / 2 = 0.5: the half pixel is kept, not rounded away.
        QTest::newRow("odd difference") << QSize(801, 601) << QPointF(0.5, 0.5);
        // (640 - 800) / 2 = -80: the picture is not shrunk to fit but hangs over equally on
        // opposite sides.
        QTest::newRow("smaller screen") << QSize(640, 480) << QPointF(-80, -60);
    }

    void centredOnTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QPointF, place);
        ScoreCard card(m_picture, screen);
        QCOMPARE(card.scene()->sceneRect(), QRectF(QPointF(0, 0), screen));
        QCOMPARE(card.scene()->backgroundBrush().color(), QColor(Qt::black));
        QVERIFY(card.payTable()->isVisible());
        QCOMPARE(card.payTable()->pos(), place);
        // Images of different formats never compare equal, so the pixmap's image is converted
        // first.
        QCOMPARE(card.payTable()->picture().toImage().convertToFormat(QImage::Format_RGB32), m_picture);
    }

    void exitButtonIsCutOffAtThePictureEdge()
    {
        ScoreCard card(m_picture, QSize(1024, 768));
        PictureButton *exit = card.exitButton();
        // As a child of the pay table the button is placed in picture coordinates and moves with
        // it. It ends at 700 + 108 = 808, which is 8 past the picture's width of 800.
        QCOMPARE(exit->parentItem(), card.payTable());
        QCOMPARE(exit->pos(), QPointF(700, 550));
        QCOMPARE(exit->size(), QSizeF(108, 39));
        // The picture ends at scene x 912; the button's last 8 pixels beyond it do not exist.
        const auto topAt = [&](qreal x) { return card.scene()->itemAt(QPointF(x, 84 + 570), QTransform()); };
        // Both probes fall within the button's own 700 to 808, but only 795 is also inside the
        // picture.
        QCOMPARE(topAt(112 + 795), exit);
        QVERIFY(topAt(112 + 805) != exit);
    }

    void exitScorecardReturnsToTheGame()
    {
        StageView view;
        QGraphicsScene game;
        view.showScene(&game);
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        ScoreCard card(m_picture, view.logicalSize());
        QGraphicsScene *shown = nullptr;
        // The call to exec returns only when the card is closed, so the click is queued beforehand
        // and delivered by the event loop running inside it.
        QTimer::singleShot(0, [&] {
            // Noted while the card is up, because afterwards the view is back on the game's scene.
            shown = view.scene();
            // Where a player would click: inside the visible part of the button.
            const QPoint at = view.mapFromScene(card.exitButton()->mapToScene(QPointF(50, 20)));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the click misses, this ends the blocking call after ten seconds, so the test fails
        // instead of hanging. A single-shot timer that has fired is no longer active, which the
        // check after exec relies on.
        connect(&watchdog, &QTimer::timeout, &view, &StageView::closeBlocking);
        watchdog.start(10000);
        card.exec(view);
        QVERIFY(watchdog.isActive()); // closed by the button, not by the watchdog
        QCOMPARE(shown, card.scene());
        QCOMPARE(view.scene(), &game);
    }

private:
    std::unique_ptr<Artwork> m_art;
    QImage m_picture;
};

QTEST_MAIN(TestScoreCard)
#include "tst_scorecard.moc"
