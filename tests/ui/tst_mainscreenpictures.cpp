// SPDX-License-Identifier: MIT
// What the bet and lines buttons and the line plates of the main screen show after a click.
#include "support/gamefixture.h"

#include "ui/stage/stageitems.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QTest>

#include <array>

namespace {

// The shared main window, with credits to play.
struct Screen : Game
{
    Screen() { session().addCredits(100000); }

    // A bet click that starts a game, played to its end with no win.
    void bet(int index)
    {
        script(Outcome::NoWin);
        clickBet(index);
        QVERIFY(session().spinning());
        spin();
        QVERIFY(!session().spinning());
        endPause();
        QVERIFY(session().machine().readyToPlay());
        QCOMPARE(session().machine().countUpRemaining(), 0);
    }

    // The whole screen as the player sees it.
    QImage shot()
    {
        const QRectF screen = s().scene()->sceneRect();
        QImage image(screen.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        s().scene()->render(&painter, QRectF(image.rect()), screen);
        return image;
    }
};

// The face of a button picture below its highlight: red when not chosen, yellow when chosen.
QString buttonColour(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    const QRgb c = image.pixel(image.width() * 6 / 80, image.height() * 30 / 50);
    if (qRed(c) > 180 && qGreen(c) > 140 && qBlue(c) < 80)
        return QStringLiteral("yellow");
    if (qRed(c) > 120 && qGreen(c) < 60 && qBlue(c) < 60)
        return QStringLiteral("red");
    return QStringLiteral("other %1").arg(c, 8, 16);
}

// A line plate's face beside its number: blue for line 8, green for the others.
QString plateColour(QRgb c)
{
    if (qBlue(c) > 150 && qRed(c) < 100)
        return QStringLiteral("blue");
    if (qGreen(c) > 120 && qRed(c) < 100 && qBlue(c) < 80)
        return QStringLiteral("green");
    return QStringLiteral("other %1").arg(c, 8, 16);
}

bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return a.toImage() == b.toImage();
}

} // namespace

class TestMainScreenPictures : public QObject
{
    Q_OBJECT

private slots:
    void buttonsAtStart();
    void betButtonMarksTheChoice_data();
    void betButtonMarksTheChoice();
    void linesButtonMarksTheChoice_data();
    void linesButtonMarksTheChoice();
};

// Every bet button is red at start although the bet is 1; the 1-line button is the chosen one.
void TestMainScreenPictures::buttonsAtStart()
{
    Screen g;
    for (int i = 1; i <= 5; ++i) {
        QVERIFY(samePicture(g.s().betButtons[i]->picture(), g.s().betPictures[i]));
        QCOMPARE(buttonColour(g.s().betButtons[i]->picture()), QStringLiteral("red"));
        QCOMPARE(buttonColour(g.s().lineButtons[i]->picture()),
                 i == 1 ? QStringLiteral("yellow") : QStringLiteral("red"));
        QCOMPARE(g.s().lineButtons[i]->isEnabled(), i != 1);
    }
    QCOMPARE(g.session().machine().values().betPerLine, int(1));
    QCOMPARE(g.session().machine().values().linesPlayed, int(1));
}

void TestMainScreenPictures::betButtonMarksTheChoice_data()
{
    QTest::addColumn<int>("before"); // the bet chosen in the game before
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("bet");
    QTest::newRow("1") << 5 << 1 << 1;
    QTest::newRow("2") << 1 << 2 << 2;
    QTest::newRow("5") << 2 << 3 << 5;
    QTest::newRow("10") << 3 << 4 << 10;
    QTest::newRow("20") << 4 << 5 << 20;
    QTest::newRow("the same again") << 3 << 3 << 5;
}

// The chosen bet button shows its own yellow picture and every other one its own red
// picture, the one chosen for the game before included; the click starts a game at that bet.
void TestMainScreenPictures::betButtonMarksTheChoice()
{
    QFETCH(int, before);
    QFETCH(int, index);
    QFETCH(int, bet);
    Screen g;
    g.bet(before);
    g.bet(index);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(g.session().machine().values().betPerLine, int(bet));
    QCOMPARE(g.s().stakeValue->text(), QString::number(bet)); // one line played
    for (int i = 1; i <= 5; ++i) {
        const QPixmap shown = g.s().betButtons[i]->picture();
        const bool chosen = i == index;
        QVERIFY2(samePicture(shown, chosen ? g.s().betSelectedPictures[i] : g.s().betPictures[i]),
                 qPrintable(QStringLiteral("bet button %1").arg(i)));
        QCOMPARE(buttonColour(shown), chosen ? QStringLiteral("yellow") : QStringLiteral("red"));
        QVERIFY(g.s().betButtons[i]->isEnabled());
    }
}

void TestMainScreenPictures::linesButtonMarksTheChoice_data()
{
    QTest::addColumn<int>("before"); // the lines chosen before
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("lines");
    QTest::newRow("1") << 5 << 1 << 1;
    QTest::newRow("3") << 1 << 2 << 3;
    QTest::newRow("5") << 5 << 3 << 5;
    QTest::newRow("7") << 2 << 4 << 7;
    QTest::newRow("10") << 4 << 5 << 10;
    QTest::newRow("the same again") << 5 << 5 << 10;
}

// The chosen lines button is yellow and ignores clicks, the others are red and usable; the
// plates of the played lines stand at their places showing their enabled plates, line 8's
// blue, and the plates of the other lines are hidden. No game starts.
void TestMainScreenPictures::linesButtonMarksTheChoice()
{
    QFETCH(int, before);
    QFETCH(int, index);
    QFETCH(int, lines);
    Screen g;
    g.clickLines(before);
    g.clickLines(index);
    QCOMPARE(g.session().machine().values().linesPlayed, int(lines));
    QVERIFY(!g.session().spinning());
    for (int i = 1; i <= 5; ++i) {
        const QPixmap shown = g.s().lineButtons[i]->picture();
        const bool chosen = i == index;
        QVERIFY2(samePicture(shown, chosen ? g.s().lineSelectedPictures[i] : g.s().linePictures[i]),
                 qPrintable(QStringLiteral("lines button %1").arg(i)));
        QCOMPARE(buttonColour(shown), chosen ? QStringLiteral("yellow") : QStringLiteral("red"));
        QCOMPARE(g.s().lineButtons[i]->isEnabled(), !chosen);
    }

    // Where each line's plate stands in the playing area, and which screen image shows it.
    const std::array<QPoint, 11> places = {QPoint(),   {0, 278},   {0, 193},   {0, 364},   {0, 108},  {0, 449},
                                           {765, 278}, {765, 193}, {765, 364}, {765, 449}, {765, 108}};
    const std::array<int, 11> images = {0, 4, 2, 18, 6, 10, 12, 8, 14, 16, 20};
    const QImage screen = g.shot();
    const QPoint area = g.s().layout().playingArea.topLeft();
    for (int line = 1; line <= 10; ++line) {
        const ImageItem *plate = g.s().linePlates[images[std::size_t(line)]];
        const QString which = QStringLiteral("plate of line %1").arg(line);
        const bool played = line <= lines;
        QVERIFY2(plate->isVisible() == played, qPrintable(which));
        QCOMPARE(plate->pos(), QPointF(places[line]));
        if (!played)
            continue;
        QVERIFY2(samePicture(plate->picture(), g.s().platePictures[line]), qPrintable(which));
        QCOMPARE(plate->boundingRect().size(), QSizeF(35, 42));
        const QRgb face = screen.pixel(area + places[line] + QPoint(3, 33));
        QCOMPARE(plateColour(face), line == 8 ? QStringLiteral("blue") : QStringLiteral("green"));
    }
}

int main(int argc, char **argv)
{
    // The stored meters of these games go to a folder of their own.
    TestConfigFolder config;
    if (!config.isValid())
        return 1;
    QApplication app(argc, argv);
    TestMainScreenPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainscreenpictures.moc"
