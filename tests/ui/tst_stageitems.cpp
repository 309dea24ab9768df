// SPDX-License-Identifier: MIT
#include "ui/stage/stageitems.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// Checks the fonts, labels, buttons and images of the stage against fixed pixel sizes and
// positions. The tests share no state: each builds its own items, and a function ending in _data
// supplies the rows for the test of the same name. Items are tried alone where geometry or a
// direct click() is enough, in a scene where position or drawing counts, and behind a shown
// QGraphicsView where real mouse events are needed. Items made with new belong to the scene they
// are added to; those on the stack have no scene.
class TestStageItems : public QObject
{
    Q_OBJECT

private slots:
    void fontsArePixelSizedAtNinetySixDpi_data();
    void fontsArePixelSizedAtNinetySixDpi();
    void autoSizedLabelKeepsItsAnchor_data();
    void autoSizedLabelKeepsItsAnchor();
    void labelBackgroundFillsOnlyTheDrawnText();
    void fixedLabelShowsLongTextWhole();
    void buttonClickHonoursEnabledAndVisible_data();
    void buttonClickHonoursEnabledAndVisible();
    void disabledButtonIgnoresTheMouse();
    void releaseOutsideTheButtonIsNoClick();
    void imageTakesPictureOrStretchSize();
};

// At 96 dots per inch a point is 96/72 of a pixel, so 18 points make 24 pixels and 13.5 make 18.
// The sizes in the table all come out whole, so no rounding is involved.
void TestStageItems::fontsArePixelSizedAtNinetySixDpi_data()
{
    QTest::addColumn<bool>("serif");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("family");

    const QString sans = QStringLiteral("Liberation Sans");
    QTest::newRow("meters 18pt bold") << false << 18.0 << true << 24 << sans;
    QTest::newRow("captions 13.5pt bold") << false << 13.5 << true << 18 << sans;
    QTest::newRow("double-up 15.75pt") << false << 15.75 << false << 21 << sans;
    QTest::newRow("win 26.25pt bold") << false << 26.25 << true << 35 << sans;
    QTest::newRow("take win 20.25pt serif") << true << 20.25 << true << 27 << QStringLiteral("Liberation Serif");
}

void TestStageItems::fontsArePixelSizedAtNinetySixDpi()
{
    QFETCH(bool, serif);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, pixels);
    QFETCH(QString, family);

    const QFont font = serif ? GameFont::serif(points, bold) : GameFont::sans(points, bold);
    // QFont::pixelSize() is -1 for a font sized in points, so this also proves the size was set in
    // pixels and does not follow the screen's resolution.
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    // The family must really be installed, or every caption would take another width.
    QCOMPARE(QFontInfo(font).family(), family);
}

void TestStageItems::autoSizedLabelKeepsItsAnchor_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRectF>("box");

    // The right edge to hold is 256 + 15 = 271. In the next row it is the centre, 98 + 129 / 2 =
    // 162.5, and in the last the left edge, 523.
    QTest::newRow("right: bet value") << int(Qt::AlignRight) << QRectF(256, 16, 15, 29);
    QTest::newRow("centred") << int(Qt::AlignHCenter) << QRectF(98, 320, 129, 33);
    QTest::newRow("left") << int(Qt::AlignLeft) << QRectF(523, 10, 12, 24);
}

// A growing number must stay in its place on screen: right-aligned values grow to the left,
// centred ones both ways, left-aligned ones to the right.
void TestStageItems::autoSizedLabelKeepsItsAnchor()
{
    QFETCH(int, alignment);
    QFETCH(QRectF, box);

    QGraphicsScene scene;
    auto *label = new TextLabel;
    scene.addItem(label);
    label->setFont(GameFont::sans(18, true));
    label->setAlignment(Qt::Alignment(alignment));
    // With auto size on, the box given below is an anchor and not a limit: the label may become
    // wider than it.
    label->setAutoSize(true);
    label->setGeometry(box);

    qreal lastWidth = 0;
    // Each text is wider than the one before. The width check below makes sure the label really
    // grew, without which a steady edge would prove nothing.
    for (const char *text : {"5", "100", "76000", "1234567"}) {
        label->setText(QString::fromLatin1(text));
        // Scene coordinates are needed: a label growing to the left may move its position or its
        // own rectangle, and only the two together give the place on screen.
        const QRectF drawn = label->sceneBoundingRect();
        QVERIFY2(drawn.width() > lastWidth, text);
        lastWidth = drawn.width();
        QCOMPARE(drawn.top(), box.top());
        if (alignment == Qt::AlignRight)
            QCOMPARE(drawn.right(), box.right());
        else if (alignment == Qt::AlignHCenter)
            QCOMPARE(drawn.center().x(), box.center().x());
        else
            QCOMPARE(drawn.left(), box.left());
    }
}

void TestStageItems::labelBackgroundFillsOnlyTheDrawnText()
{
    QGraphicsScene scene(0, 0, 300, 60);
    scene.setBackgroundBrush(Qt::black);
    auto *label = new TextLabel;
    scene.addItem(label);
    label->setFont(GameFont::sans(18, true));
    label->setColour(Qt::yellow);
    label->setBackground(Qt::blue);
    label->setAlignment(Qt::AlignRight);
    label->setAutoSize(true);
    // The box spans x 200 to 215, too narrow for "76000", so the label has to grow to the left.
    label->setGeometry(QRectF(200, 10, 15, 29));
    label->setText(QStringLiteral("76000"));

    QImage shot(300, 60, QImage::Format_RGB32);
    QPainter painter(&shot);
    // Source and target have the same size, so a point of the scene is the same pixel in the
    // image.
    scene.render(&painter, QRectF(0, 0, 300, 60), QRectF(0, 0, 300, 60));
    // Ends the painting before the pixels are read.
    painter.end();

    const QRectF drawn = label->sceneBoundingRect();
    // If the label had not outgrown its box, the pixel checks below would not test the grown part.
    QVERIFY(drawn.left() < 200);
    // Just inside the grown left edge is the label's ground; just outside it the screen's.
    QCOMPARE(shot.pixelColor(int(drawn.left()) + 1, 12), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(int(drawn.left()) - 2, 12), QColor(Qt::black));
    // One pixel past the right edge at 215, where the ground must not reach either.
    QCOMPARE(shot.pixelColor(216, 12), QColor(Qt::black));
    // And some of it is the yellow text.
    bool yellow = false;
    // Looks for one pixel of pure yellow. The smoothed edges of the letters are mixed with blue,
    // so only the inside of a bold stroke can match; the search stops at the first hit.
    for (int x = int(drawn.left()); x < 215 && !yellow; ++x)
        for (int y = 10; y < 39 && !yellow; ++y)
            yellow = shot.pixelColor(x, y) == QColor(Qt::yellow);
    QVERIFY(yellow);
}

// A caption a little too long for its box is shown whole, not cut or wrapped out of sight.
void TestStageItems::fixedLabelShowsLongTextWhole()
{
    QGraphicsScene scene;
    auto *label = new TextLabel;
    scene.addItem(label);
    label->setFont(GameFont::sans(26.25, true));
    label->setGeometry(QRectF(320, 275, 185, 41));
    label->setText(QStringLiteral("YOU WIN!!!"));
    // The label keeps its place however long the text; what is too long must be taken up by the
    // bounding rectangle.
    QCOMPARE(label->pos(), QPointF(320, 275));
    QVERIFY(label->boundingRect().contains(QRectF(0, 0, 185, 41)));

    // The text is measured separately with the same font, so the label's own idea of its width is
    // not used to check itself.
    const qreal textWidth = QFontMetricsF(GameFont::sans(26.25, true)).horizontalAdvance(label->text());
    QVERIFY(label->boundingRect().width() >= textWidth);
    // The font is 35 pixels high, so two lines would take about 70. A height below 60 means the
    // caption stayed on one line.
    QVERIFY(label->boundingRect().height() < 60);
}

void TestStageItems::buttonClickHonoursEnabledAndVisible_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("parentVisible");
    QTest::addColumn<int>("clicks");

    QTest::newRow("enabled") << true << true << true << 1;
    QTest::newRow("disabled") << false << true << true << 0;
    QTest::newRow("hidden") << true << false << true << 0;
    // The button itself was not hidden, yet with its group hidden it cannot be seen and must not
    // click.
    QTest::newRow("inside a hidden group") << true << true << false << 0;
}

void TestStageItems::buttonClickHonoursEnabledAndVisible()
{
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(bool, parentVisible);
    QFETCH(int, clicks);

    // The group is declared first so that the button is destroyed before it. The other way round
    // the group would delete a child that lives on the stack.
    QGraphicsRectItem group;
    PictureButton button(&group);
    button.setEnabled(enabled);
    button.setVisible(visible);
    // The group comes last. Qt does not show an item whose parent is hidden, so the button has to
    // be made visible while the group still is. Showing the group does not bring back a button
    // that was hidden by itself.
    group.setVisible(parentVisible);

    QSignalSpy spy(&button, &PictureButton::clicked);
    // A direct call with no scene or mouse: click() itself has to check both conditions.
    button.click();
    QCOMPARE(spy.count(), clicks);
}

void TestStageItems::disabledButtonIgnoresTheMouse()
{
    QGraphicsScene scene(0, 0, 200, 100);
    auto *button = new PictureButton;
    scene.addItem(button);
    QPixmap picture(80, 50);
    picture.fill(Qt::red);
    button->setPicture(picture);
    // The button now covers x 60 to 140 and y 25 to 75, so (100, 50) is its middle.
    button->setPos(60, 25);
    QCOMPARE(button->size(), QSizeF(80, 50));

    QGraphicsView view(&scene);
    // Without a frame the viewport has the full 200 by 100 of the scene.
    view.setFrameShape(QFrame::NoFrame);
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QSignalSpy spy(button, &PictureButton::clicked);
    const QPoint centre = view.mapFromScene(QPointF(100, 50));
    // Mouse events go to the viewport, the widget through which a graphics view receives them.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
    // The first click has to arrive, or the silence of the disabled button could simply mean a
    // missed aim.
    QCOMPARE(spy.count(), 1);

    button->setEnabled(false);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(spy.count(), 1);

    // Only the left button clicks; the right one is not even taken.
    button->setEnabled(true);
    // Qt Test prints this warning when a press is not accepted. It must be announced before the
    // click, and the test fails if it does not appear, so this line also checks that the button
    // refuses the right press.
    QTest::ignoreMessage(QtWarningMsg, "Mouse event \"MousePress\" not accepted by receiving widget");
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centre);
    QCOMPARE(spy.count(), 1);
}

void TestStageItems::releaseOutsideTheButtonIsNoClick()
{
    QGraphicsScene scene(0, 0, 200, 100);
    auto *button = new PictureButton;
    scene.addItem(button);
    // A button without a picture takes its size from here.
    button->setSize(QSizeF(80, 50));
    button->setPos(60, 25);

    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QSignalSpy spy(button, &PictureButton::clicked);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(100, 50)));
    QTest::mouseMove(view.viewport(), view.mapFromScene(QPointF(10, 10)));
    // A button that accepted the press holds the mouse and receives the release as well, even at
    // (10, 10), outside its area. It has to compare the position itself before it counts a click.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(10, 10)));
    QCOMPARE(spy.count(), 0);
}

void TestStageItems::imageTakesPictureOrStretchSize()
{
    ImageItem image;
    QPixmap suit(29, 29);
    suit.fill(Qt::white);
    image.setPicture(suit);
    QCOMPARE(image.boundingRect(), QRectF(0, 0, 29, 29));
    // The stretch size wins over the picture's own 29 by 29.
    image.setStretchSize(QSizeF(141, 200));
    QCOMPARE(image.boundingRect(), QRectF(0, 0, 141, 200));
    // A default QSizeF is invalid, which switches stretching off and brings back the picture's
    // size.
    image.setStretchSize(QSizeF());
    QCOMPARE(image.boundingRect(), QRectF(0, 0, 29, 29));
}

QTEST_MAIN(TestStageItems)
#include "tst_stageitems.moc"
