// SPDX-License-Identifier: MIT
#include "ui/art/artwork.h"
#include "ui/art/devicepixels.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

QImage svgAt(const QString &path, const QSize &size)
{
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

// The picture over black, as the screen shows it.
QImage onBlack(const QImage &picture)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter(&image).drawImage(0, 0, picture);
    return image;
}

QRect deviceRect(const QRectF &logical, qreal scale, const QPointF &offset)
{
    const auto at = [](qreal v) { return int(std::lround(v)); };
    return QRect(QPoint(at(offset.x() + logical.left() * scale), at(offset.y() + logical.top() * scale)),
                 QPoint(at(offset.x() + logical.right() * scale) - 1, at(offset.y() + logical.bottom() * scale) - 1));
}

} // namespace

class TestScreenPixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Rendered pictures are kept in the test's own cache folder.
        QVERIFY(m_cache.isValid());
        qputenv("XDG_CACHE_HOME", m_cache.path().toUtf8());
        m_art = std::make_unique<Artwork>();
    }
    void artHasTheDetailOfItsSize_data();
    void artHasTheDetailOfItsSize();
    void itemsShowArtAtTheirScreenSize_data();
    void itemsShowArtAtTheirScreenSize();
    void renderedArtIsKeptOnDisk();
    void renderedArtIsPruned();
    void aPictureFromTheDiskOutlivesItsFile();
    void trimmedSymbolsAreTheWholeSymbol_data();
    void trimmedSymbolsAreTheWholeSymbol();
    void aTrimmedPictureDrawsAsTheWhole_data();
    void aTrimmedPictureDrawsAsTheWhole();

private:
    QTemporaryDir m_cache;
    std::unique_ptr<Artwork> m_art;
};

void TestScreenPixels::artHasTheDetailOfItsSize_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The sizes they take on a 1920 x 1080 screen (1.8 times) and on a 4K one (3.6 times).
    QTest::newRow("bet1 at 1920 x 1080") << "bet1"
                                         << ":/art/bet1.svg" << QSize(144, 95);
    QTest::newRow("plate8 at 1920 x 1080") << "plate8"
                                           << ":/art/plate8.svg" << QSize(63, 76);
    QTest::newRow("card-hearts at 1920 x 1080") << "card-hearts"
                                                << ":/art/card-hearts.svg" << QSize(254, 360);
    QTest::newRow("dollar-plate at 3840 x 2160") << "dollar-plate"
                                                 << ":/art/dollar-plate.svg" << QSize(540, 180);
}

// Rendered for its size, not an enlargement of the logical picture.
void TestScreenPixels::artHasTheDetailOfItsSize()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QPixmap logical = m_art->pixmap(id);
    const QImage shown = m_art->pixmap(logical, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown, svgAt(path, size));
    const QImage enlarged = logical.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(shown != enlarged);
    // The same picture at the same size is kept, not rendered again.
    QCOMPARE(m_art->pixmap(logical, size).cacheKey(), m_art->pixmap(logical, size).cacheKey());

    // A symbol on its backdrop likewise.
    const QImage symbol = m_art->symbol(3, Artwork::Backdrop::Silver, size);
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Artwork::backdropColour(Artwork::Backdrop::Silver));
    QPainter(&expected).drawImage(0, 0, svgAt(QStringLiteral(":/art/symbols/bell.svg"), size));
    QCOMPARE(symbol, expected);
}

void TestScreenPixels::itemsShowArtAtTheirScreenSize_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    QTest::newRow("1024 x 768, then 1920 x 1080") << QSize(1024, 768) << QSize(1920, 1080);
    QTest::newRow("1920 x 1080, then 1366 x 768") << QSize(1920, 1080) << QSize(1366, 768);
}

// On the screen a button and an image show the art rendered at the pixels they cover, and a
// resized window shows it rendered again at the new size.
void TestScreenPixels::itemsShowArtAtTheirScreenSize()
{
    QFETCH(QSize, first);
    QFETCH(QSize, second);

    QGraphicsScene scene;
    scene.setBackgroundBrush(Qt::black);
    auto *button = new PictureButton;
    button->setDeviceSource(m_art->deviceSource());
    button->setPicture(m_art->pixmap(QStringLiteral("bet5-sel")));
    button->setPos(160, 548);
    scene.addItem(button);
    auto *plate = new ImageItem;
    plate->setDeviceSource(m_art->deviceSource());
    plate->setPicture(m_art->pixmap(QStringLiteral("plate3")));
    plate->setPos(1, 173);
    scene.addItem(plate);

    StageView view;
    view.showScene(&scene);
    view.resize(first);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const QSize &size : {first, second}) {
        view.resize(size);
        QTRY_COMPARE(view.viewport()->size(), size);
        const qreal scale = std::min(size.width() / 800.0, size.height() / 600.0);
        const QPointF offset((size.width() - 800 * scale) / 2, (size.height() - 600 * scale) / 2);
        const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const auto &[item, id] :
             {std::pair<QGraphicsItem *, const char *>(button, "bet5-sel"), {plate, "plate3"}}) {
            const QRect where = deviceRect(item->sceneBoundingRect(), scale, offset);
            const QString path = QStringLiteral(":/art/%1.svg").arg(QLatin1String(id));
            QVERIFY2(shot.copy(where) == onBlack(svgAt(path, where.size())), id);
        }
    }
}

// A later run reads what an earlier one rendered; a damaged file is rendered again.
void TestScreenPixels::renderedArtIsKeptOnDisk()
{
    const QSize size(97, 83);
    const QImage rendered = m_art->symbol(5, Artwork::Backdrop::Gold, size);
    const QDir folder(m_cache.path() + QStringLiteral("/farrowind/art"));
    const auto filesOfSize = [&] { return folder.entryList({QStringLiteral("*-97x83.raw")}, QDir::Files); };
    QCOMPARE(filesOfSize().size(), 1);
    const QString file = folder.filePath(filesOfSize().first());

    // A file whose pixels were changed shows that the next run reads it instead of rendering.
    QFile planted(file);
    QVERIFY(planted.open(QIODevice::ReadWrite));
    const qint64 pixels = planted.size() - 16;
    planted.seek(16);
    planted.write(QByteArray(pixels, char(0x7f)));
    planted.close();
    QCOMPARE(Artwork().symbol(5, Artwork::Backdrop::Gold, size).pixel(40, 40), qRgb(0x7f, 0x7f, 0x7f));

    // A cut-off file is not read: the picture is rendered again and the file mended.
    QVERIFY(planted.resize(100));
    QCOMPARE(Artwork().symbol(5, Artwork::Backdrop::Gold, size), rendered);
    QCOMPARE(QFileInfo(file).size(), 16 + pixels);
    QCOMPARE(Artwork().symbol(5, Artwork::Backdrop::Gold, size), rendered);
}

// The folder of rendered pictures stays under its limit: what was used longest ago goes, and
// what this run uses stays.
void TestScreenPixels::renderedArtIsPruned()
{
    const QDir folder(m_cache.path() + QStringLiteral("/farrowind/art"));
    // Read (and so in use) by this run, though its file is old.
    const QSize inUse(61, 59);
    const QImage shown = m_art->symbol(2, Artwork::Backdrop::Split, inUse);
    const QStringList inUseFiles = folder.entryList({QStringLiteral("*-61x59.raw")}, QDir::Files);
    QCOMPARE(inUseFiles.size(), 1);
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-30);
    const auto age = [&](const QString &name, const QDateTime &when) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    age(inUseFiles.first(), longAgo.addDays(-1));

    // Pictures of sizes from earlier runs, 8 MB each (sparse files), the oldest first.
    constexpr qint64 MB = 1024 * 1024;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("old%1-1x1.raw").arg(i);
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(8 * MB));
        file.close();
        age(name, longAgo.addSecs(i * 60));
    }
    QVERIFY(folder.entryList({QStringLiteral("*.raw")}, QDir::Files).size() >= 6);

    // A new size is rendered and kept: the two oldest go, the newer ones and the picture in
    // use stay.
    m_art->symbol(4, Artwork::Backdrop::Gold, QSize(67, 71));
    QVERIFY(!folder.exists(QStringLiteral("old0-1x1.raw")));
    QVERIFY(!folder.exists(QStringLiteral("old1-1x1.raw")));
    for (int i = 2; i < 5; ++i)
        QVERIFY(folder.exists(QStringLiteral("old%1-1x1.raw").arg(i)));
    QVERIFY(folder.exists(inUseFiles.first()));
    QCOMPARE(folder.entryList({QStringLiteral("*-67x71.raw")}, QDir::Files).size(), 1);
    qint64 total = 0;
    for (const QFileInfo &info : folder.entryInfoList({QStringLiteral("*.raw")}, QDir::Files))
        total += info.size();
    QVERIFY(total <= 32 * MB);
    QCOMPARE(Artwork().symbol(2, Artwork::Backdrop::Split, inUse), shown);
}

// A picture read from the disk keeps its pixels when its file is replaced or removed, as the
// cache itself or another run's pruning does, and drawing on it never reaches the file.
void TestScreenPixels::aPictureFromTheDiskOutlivesItsFile()
{
    const QSize size(89, 77);
    const QImage rendered = m_art->symbol(3, Artwork::Backdrop::Silver, size);
    const QDir folder(m_cache.path() + QStringLiteral("/farrowind/art"));
    const QStringList files = folder.entryList({QStringLiteral("*-89x77.raw")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = folder.filePath(files.first());
    const qint64 length = QFileInfo(file).size();

    QImage fromDisk = Artwork().symbol(3, Artwork::Backdrop::Silver, size);
    QCOMPARE(fromDisk, rendered);
    fromDisk.setPixel(5, 5, qRgb(1, 2, 3));
    QImage again = Artwork().symbol(3, Artwork::Backdrop::Silver, size);
    QCOMPARE(again, rendered);

    QSaveFile over(file);
    QVERIFY(over.open(QIODevice::WriteOnly));
    over.write(QByteArray(length, char(0x11)));
    QVERIFY(over.commit());
    QCOMPARE(again, rendered);
    QVERIFY(QFile::remove(file));
    QCOMPARE(again, rendered);
    QCOMPARE(fromDisk.pixel(5, 5), qRgb(1, 2, 3));
}

void TestScreenPixels::trimmedSymbolsAreTheWholeSymbol_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<Artwork::Backdrop>("backdrop");
    QTest::addColumn<QSize>("size");
    QTest::newRow("bar, gold, 1920 x 1080") << 0 << Artwork::Backdrop::Gold << QSize(230, 231);
    QTest::newRow("orange, silver, 1024 x 768") << 6 << Artwork::Backdrop::Silver << QSize(122, 123);
    QTest::newRow("bell, gold, logical size") << 3 << Artwork::Backdrop::Gold << QSize(128, 128);
}

// The reels' trimmed symbols, rendered or read from an earlier run, hold the whole symbol in
// fewer pixels; a damaged file is rendered again.
void TestScreenPixels::trimmedSymbolsAreTheWholeSymbol()
{
    QFETCH(int, symbol);
    QFETCH(Artwork::Backdrop, backdrop);
    QFETCH(QSize, size);

    const QImage whole = m_art->symbol(symbol, backdrop, size);
    const TrimmedImage rendered = m_art->trimmedSymbol(symbol, backdrop, size);
    QCOMPARE(rendered.size, size);
    QCOMPARE(rendered.ground, Artwork::backdropColour(backdrop));
    QCOMPARE(rendered.toImage(), whole);
    const qint64 wholeArea = qint64(size.width()) * size.height();
    QVERIFY(qint64(rendered.inset.width()) * rendered.inset.height() < wholeArea * 9 / 10);

    const TrimmedImage read = Artwork().trimmedSymbol(symbol, backdrop, size);
    QCOMPARE(read.insetRect(), rendered.insetRect());
    QCOMPARE(read.toImage(), whole);

    // Where the pixels stand, then the file's length, damaged.
    const QDir folder(m_cache.path() + QStringLiteral("/farrowind/art"));
    const QString pattern = QStringLiteral("*-%1x%2.raw").arg(size.width()).arg(size.height());
    const auto damageEach = [&](const std::function<void(QFile &)> &damage) {
        int damaged = 0;
        for (const QString &name : folder.entryList({pattern}, QDir::Files)) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (file.peek(4) == "FWA2") { // the trimmed picture's, not the whole one's
                damage(file);
                ++damaged;
            }
        }
        QCOMPARE(damaged, 1);
    };
    damageEach([](QFile &file) {
        file.seek(16);
        file.write(QByteArray(8, char(0x7f)));
    });
    QCOMPARE(Artwork().trimmedSymbol(symbol, backdrop, size).toImage(), whole);
    damageEach([](QFile &file) { QVERIFY(file.resize(file.size() - 4)); });
    QCOMPARE(Artwork().trimmedSymbol(symbol, backdrop, size).toImage(), whole);
    // The split backdrop has no single ground.
    QVERIFY(m_art->trimmedSymbol(symbol, Artwork::Backdrop::Split, size).isNull());
}

void TestScreenPixels::aTrimmedPictureDrawsAsTheWhole_data()
{
    QTest::addColumn<QRect>("source");
    QTest::newRow("the whole") << QRect(0, 0, 40, 30);
    QTest::newRow("inside the inset") << QRect(12, 9, 5, 4);
    QTest::newRow("across its top-left corner") << QRect(2, 3, 15, 10);
    QTest::newRow("across its bottom-right corner") << QRect(20, 15, 20, 15);
    QTest::newRow("across it, side to side") << QRect(0, 12, 40, 6);
    QTest::newRow("ground above it") << QRect(0, 0, 40, 5);
    QTest::newRow("ground beside it") << QRect(32, 0, 8, 30);
}

// A part of a trimmed picture lands on the screen exactly as that part of the whole picture
// would, ground and inset alike, and paints nothing outside its place.
void TestScreenPixels::aTrimmedPictureDrawsAsTheWhole()
{
    QFETCH(QRect, source);

    QImage whole(40, 30, QImage::Format_RGB32);
    whole.fill(QColor(0x6b, 0x7a, 0x1e));
    for (int y = 8; y < 22; ++y)
        for (int x = 10; x < 28; ++x)
            if ((x + y) % 3 != 0)
                whole.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    const TrimmedImage trimmed = TrimmedImage::trim(whole, QColor(0x6b, 0x7a, 0x1e));
    QCOMPARE(trimmed.insetRect(), QRect(QPoint(10, 8), QPoint(27, 21)));

    const QPoint at(7, 5);
    QImage expected(60, 50, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter(&expected).drawImage(at, whole, source);
    QImage shown(60, 50, QImage::Format_RGB32);
    shown.fill(Qt::black);
    {
        QPainter painter(&shown);
        DevicePixels::draw(painter, at, trimmed, source);
    }
    QCOMPARE(shown, expected);

    // A picture of ground alone keeps no pixels and still draws.
    QImage plain(whole.size(), QImage::Format_RGB32);
    plain.fill(QColor(0x9c, 0x9c, 0x9c));
    const TrimmedImage ground = TrimmedImage::trim(plain, QColor(0x9c, 0x9c, 0x9c));
    QVERIFY(ground.inset.isNull());
    QCOMPARE(ground.toImage(), plain);
}

QTEST_MAIN(TestScreenPixels)
#include "tst_screenpixels.moc"
