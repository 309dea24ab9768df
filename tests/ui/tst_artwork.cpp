// SPDX-License-Identifier: MIT
#include "ui/art/artwork.h"
#include "ui/art/pictureindex.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include <memory>

// Checks the pictures that Artwork serves: their sizes, that something is drawn in them, the
// backdrops behind the symbols, and the answers to unknown names. One Artwork, built in
// initTestCase, is shared by the picture and symbol cases, while the window icon case makes its
// own. Two of the tests run from tables: each row of a _data function runs the matching test once,
// with its columns fetched by name. The index case walks the SVG resources themselves, so a new
// picture is checked there without a new row.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void symbolsSitOnTheirBackdrop_data();
    void symbolsSitOnTheirBackdrop();
    void unknownPicturesAreNullWithAWarning();
    void theIndexHasEveryPictureAtItsSize();
    void theWindowIconIsDrawnAtEachSize();

private:
    std::unique_ptr<Artwork> m_art;
};

void TestArtwork::initTestCase()
{
    m_art = std::make_unique<Artwork>();
}

void TestArtwork::picturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("size");

    const QSize button(80, 50);
    for (int bet : {1, 2, 5, 10, 20}) {
        QTest::addRow("bet%d", bet) << QStringLiteral("bet%1").arg(bet) << button;
        QTest::addRow("bet%d-sel", bet) << QStringLiteral("bet%1-sel").arg(bet) << button;
    }
    for (int lines : {1, 3, 5, 7, 10}) {
        QTest::addRow("lines%d", lines) << QStringLiteral("lines%1").arg(lines) << button;
        QTest::addRow("lines%d-sel", lines) << QStringLiteral("lines%1-sel").arg(lines) << button;
    }
    for (int line = 1; line <= 10; ++line) {
        QTest::addRow("plate%d", line) << QStringLiteral("plate%1").arg(line) << QSize(35, 42);
        QTest::addRow("plate%d-off", line) << QStringLiteral("plate%1-off").arg(line) << QSize(35, 42);
    }
    for (const char *suit : {"spades", "clubs", "hearts", "diamonds"}) {
        QTest::addRow("card-%s", suit) << QStringLiteral("card-%1").arg(QLatin1String(suit)) << QSize(141, 200);
        QTest::addRow("suit-%s", suit) << QStringLiteral("suit-%1").arg(QLatin1String(suit)) << QSize(29, 29);
    }
    // The guess ids are singular, as in "guess-heart", while the card and suit ids above are
    // plural, as in "card-hearts".
    for (const char *guess : {"heart", "diamond", "spade", "club"})
        QTest::addRow("guess-%s", guess) << QStringLiteral("guess-%1").arg(QLatin1String(guess)) << QSize(63, 33);
    // Symbols run from 0 to 6; the unknown-picture case relies on 7 being the first number past
    // them.
    for (int s = 0; s < 7; ++s)
        QTest::newRow(qPrintable(Artwork::symbolId(s))) << Artwork::symbolId(s) << QSize(128, 128);

    const struct
    {
        const char *id;
        QSize size;
    } single[] = {
        {"autoplay", {80, 33}},      {"autoplay-stop", {80, 33}}, {"doubleup", {100, 72}},
        {"scorecard", {80, 28}},     {"quit", {80, 28}},          {"menu", {73, 19}},
        {"dollar-plate", {150, 50}}, {"card-back", {141, 200}},   {"history-strip", {758, 24}},
        {"guess-red", {142, 35}},    {"guess-black", {142, 33}},  {"take-win", {185, 41}},
        {"arrow-up", {30, 15}},      {"arrow-down", {30, 15}},
    };
    for (const auto &p : single)
        QTest::newRow(p.id) << QString::fromLatin1(p.id) << p.size;
}

void TestArtwork::picturesHaveTheirSizes()
{
    QFETCH(QString, id);
    QFETCH(QSize, size);

    const QImage image = m_art->image(id);
    // A null image has the size 0 by 0 and fails here. QCOMPARE then leaves the function, so
    // pixel(0, 0) is not read from an empty image.
    QCOMPARE(image.size(), size);
    QCOMPARE(m_art->pixmap(id).size(), size);

    // A picture that failed to draw would be one flat colour.
    const QRgb first = image.pixel(0, 0);
    // The flag stands in both loop conditions, so the scan ends at the first pixel that differs
    // from the corner.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixel(x, y) != first;
    QVERIFY2(drawn, qPrintable(id + QStringLiteral(" is blank")));
}

void TestArtwork::symbolsSitOnTheirBackdrop_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<Artwork::Backdrop>("backdrop");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");

    const QColor olive = Artwork::backdropColour(Artwork::Backdrop::Gold);
    const QColor grey = Artwork::backdropColour(Artwork::Backdrop::Silver);
    // With two equal colours the split rows could not tell the left half from the right.
    QVERIFY(olive != grey);
    for (int s = 0; s < 7; ++s) {
        const QByteArray id = Artwork::symbolId(s).toLatin1();
        QTest::addRow("%s gold", id.constData()) << s << Artwork::Backdrop::Gold << olive << olive;
        QTest::addRow("%s split", id.constData()) << s << Artwork::Backdrop::Split << olive << grey;
        QTest::addRow("%s silver", id.constData()) << s << Artwork::Backdrop::Silver << grey << grey;
    }
}

void TestArtwork::symbolsSitOnTheirBackdrop()
{
    QFETCH(int, symbol);
    QFETCH(Artwork::Backdrop, backdrop);
    QFETCH(QColor, left);
    QFETCH(QColor, right);

    const QImage &image = m_art->symbol(symbol, backdrop);
    QCOMPARE(image.size(), QSize(128, 128));
    // RGB32 carries no alpha, so a pixel reads back opaque and can be compared with the backdrop
    // colour directly.
    QCOMPARE(image.format(), QImage::Format_RGB32);

    // The symbol must leave all four corners free. In a split row, columns 0 and 127 lie on
    // different halves.
    QCOMPARE(image.pixelColor(0, 0), left);
    QCOMPARE(image.pixelColor(0, 127), left);
    QCOMPARE(image.pixelColor(127, 0), right);
    QCOMPARE(image.pixelColor(127, 127), right);

    // The symbol itself covers a good part of the picture.
    int covered = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The split falls in the middle: columns 0 to 63 have the left colour, 64 to 127 the
            // right. In the gold and silver rows both are the same.
            const QColor ground = x < 64 ? left : right;
            covered += image.pixelColor(x, y) != ground;
        }
    // In whole numbers 128 * 128 / 5 is 3276, so at least 3277 of the 16384 pixels must differ
    // from the ground.
    QVERIFY2(covered > 128 * 128 / 5, qPrintable(QString::number(covered)));
}

void TestArtwork::unknownPicturesAreNullWithAWarning()
{
    // The message has to be announced before the call that prints it. If the warning then fails to
    // come, the test fails too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no picture named.*no-such-picture")));
    QVERIFY(m_art->pixmap(QStringLiteral("no-such-picture")).isNull());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no symbol")));
    QVERIFY(m_art->symbol(7, Artwork::Backdrop::Gold).isNull());
    QVERIFY(Artwork::symbolId(-1).isEmpty());
}

// The program learns the pictures' sizes from the index made at build time; each must be
// the size the SVG file itself gives, and no picture may be missing from it.
void TestArtwork::theIndexHasEveryPictureAtItsSize()
{
    int pictures = 0;
    QDirIterator it(QStringLiteral(":/art"), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++pictures;
        const PictureIndex::Entry *entry = PictureIndex::find(path);
        QVERIFY2(entry, qPrintable(path));
        QCOMPARE(QSize(entry->width, entry->height), QSvgRenderer(path).defaultSize());
    }
    // Each file has been found in the index by now, so equal counts also rule out an entry left
    // over for a picture that is gone.
    QCOMPARE(PictureIndex::count, pictures);
    QVERIFY(!PictureIndex::size(QStringLiteral(":/art/none.svg")).isValid());
}

// The window icon comes from the same pictures, at the sizes a frame and a task list show:
// drawn in its warm reds and golds, not blank.
void TestArtwork::theWindowIconIsDrawnAtEachSize()
{
    Artwork art;
    const QIcon icon = art.windowIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize> {{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (const QSize &size : icon.availableSizes()) {
        const QImage picture = icon.pixmap(size).toImage();
        QCOMPARE(picture.size(), size);
        // The point is half way across and three quarters down: (8, 12) at 16 pixels, (32, 48) at
        // 64.
        const QColor middle = picture.pixelColor(size.width() / 2, size.height() * 3 / 4);
        QVERIFY2(middle.alpha() == 255 && middle.red() > middle.blue(), qPrintable(middle.name(QColor::HexArgb)));
    }
}

// QTEST_MAIN creates the application object before the test object; pixmaps need one.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
