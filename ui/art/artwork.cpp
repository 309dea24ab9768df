// SPDX-License-Identifier: MIT
#include "ui/art/artwork.h"

#include "ui/art/diskcache.h"
#include "ui/art/logging.h"
#include "ui/art/pictureindex.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int symbolCount = 7;
constexpr int SymbolSize = 128;

const char *const symbolIds[symbolCount] = {
    "single-bar", "double-bar", "triple-bar", "bell", "cherries", "plum", "orange",
};

// Every picture besides the symbols; the size of each comes from its SVG file.
QStringList pictureIds()
{
    QStringList ids;
    for (int bet : {1, 2, 5, 10, 20})
        ids << QStringLiteral("bet%1").arg(bet) << QStringLiteral("bet%1-sel").arg(bet);
    for (int lines : {1, 3, 5, 7, 10})
        ids << QStringLiteral("lines%1").arg(lines) << QStringLiteral("lines%1-sel").arg(lines);
    for (int line = 1; line <= 10; ++line)
        ids << QStringLiteral("plate%1").arg(line) << QStringLiteral("plate%1-off").arg(line);
    for (const char *suit : {"spades", "clubs", "hearts", "diamonds"})
        ids << QStringLiteral("card-%1").arg(QLatin1String(suit)) << QStringLiteral("suit-%1").arg(QLatin1String(suit));
    ids << QStringLiteral("autoplay") << QStringLiteral("autoplay-stop") << QStringLiteral("doubleup")
        << QStringLiteral("scorecard") << QStringLiteral("quit") << QStringLiteral("menu")
        << QStringLiteral("dollar-plate") << QStringLiteral("card-back") << QStringLiteral("history-strip")
        << QStringLiteral("guess-red") << QStringLiteral("guess-black") << QStringLiteral("guess-heart")
        << QStringLiteral("guess-diamond") << QStringLiteral("guess-spade") << QStringLiteral("guess-club")
        << QStringLiteral("take-win") << QStringLiteral("arrow-up") << QStringLiteral("arrow-down");
    return ids;
}

// The words the pictures carry, written in the player's language. In the SVG files they are
// text layers in English; each is put in the translation's words before the picture is drawn,
// in the same place, font and colour, and made smaller where the words would not fit.
const char *const PictureWords[] = {
    QT_TRANSLATE_NOOP("Artwork", "BET"),       QT_TRANSLATE_NOOP("Artwork", "LINES"),
    QT_TRANSLATE_NOOP("Artwork", "LINE"),      QT_TRANSLATE_NOOP("Artwork", "AUTO PLAY"),
    QT_TRANSLATE_NOOP("Artwork", "STOP AUTO"), QT_TRANSLATE_NOOP("Artwork", "DOUBLE"),
    QT_TRANSLATE_NOOP("Artwork", "UP"),        QT_TRANSLATE_NOOP("Artwork", "RED"),
    QT_TRANSLATE_NOOP("Artwork", "BLACK"),     QT_TRANSLATE_NOOP("Artwork", "MENU"),
    QT_TRANSLATE_NOOP("Artwork", "QUIT"),      QT_TRANSLATE_NOOP("Artwork", "SCORECARD"),
    QT_TRANSLATE_NOOP("Artwork", "TAKE WIN"),  QT_TRANSLATE_NOOP("Artwork", "$1 = 20 Credits"),
};

QString translatedWord(const QString &english)
{
    for (const char *word : PictureWords)
        if (english == QLatin1String(word))
            return QCoreApplication::translate("Artwork", word);
    return english;
}

// The words as the player's language gives them, so a rendered picture is known by them too.
QByteArray translatedWords()
{
    QByteArray words;
    for (const char *word : PictureWords)
        words += QCoreApplication::translate("Artwork", word).toUtf8() + '\0';
    return words;
}

QByteArray withTranslatedWords(const QByteArray &svg)
{
    static const QRegularExpression text(QStringLiteral("<text ([^>]*)>([^<]*)</text>"));
    static const QRegularExpression fontSize(QStringLiteral("font-size=\"([0-9.]+)\""));
    static const QRegularExpression pictureWidth(QStringLiteral("<svg [^>]*width=\"([0-9.]+)\""));
    const QString source = QString::fromUtf8(svg);
    const double width = pictureWidth.match(source).captured(1).toDouble();
    QString out;
    qsizetype from = 0;
    auto it = text.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString english = m.captured(2);
        const QString words = translatedWord(english);
        if (words == english)
            continue;
        QString attributes = m.captured(1);
        const QRegularExpressionMatch size = fontSize.match(attributes);
        if (size.hasMatch() && width > 0) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setBold(attributes.contains(QLatin1String("bold")));
            font.setPixelSize(100);
            const double room = std::max(1.0, width - 10.0);
            const double wanted = QFontMetricsF(font).horizontalAdvance(words) * size.captured(1).toDouble() / 100.0;
            if (wanted > room) {
                const double fitted = size.captured(1).toDouble() * room / wanted;
                attributes.replace(size.capturedStart(), size.capturedLength(),
                                   QStringLiteral("font-size=\"%1\"").arg(fitted, 0, 'f', 2));
            }
        }
        out += source.mid(from, m.capturedStart() - from);
        out += QStringLiteral("<text %1>%2</text>").arg(attributes, words.toHtmlEscaped());
        from = m.capturedEnd();
    }
    if (from == 0)
        return svg;
    out += source.mid(from);
    return out.toUtf8();
}

// A picture's SVG as it is drawn: its words in the player's language. Read afresh each time,
// as pictures are drawn only when their size changes, so a change of language shows at once.
QByteArray svgData(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? withTranslatedWords(file.readAll()) : QByteArray();
}

// Renders one SVG file onto a transparent image, at its own size or the one given; null if
// it cannot be read. Qt's SVG image plugin does the drawing, so the SVG library is loaded only
// when a picture is not on the disk already, not at every start.
QImage renderSvg(const QString &path, QSize size = {})
{
    qCDebug(lcArtwork) << "rendering" << path << size;
    QByteArray svg = svgData(path);
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    if (!size.isEmpty())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcArtwork) << "cannot read picture" << path << reader.errorString();
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage onBackdrop(const QImage &art, Artwork::Backdrop backdrop, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    if (backdrop == Artwork::Backdrop::Split) {
        // The centre reel is shared by both halves of the machine: its pictures show the border.
        const int half = Artwork::splitColumn(size.width());
        painter.fillRect(0, 0, half, size.height(), Artwork::backdropColour(Artwork::Backdrop::Gold));
        painter.fillRect(half, 0, size.width() - half, size.height(),
                         Artwork::backdropColour(Artwork::Backdrop::Silver));
    } else {
        painter.fillRect(image.rect(), Artwork::backdropColour(backdrop));
    }
    if (!art.isNull())
        painter.drawImage(image.rect(), art);
    return image;
}

QString symbolPath(const QString &id)
{
    return QStringLiteral(":/art/symbols/%1.svg").arg(id);
}

// A picture's file; the symbols, kept in their own folder, can be asked for transparent too.
QString picturePath(const QString &id)
{
    for (const char *symbol : symbolIds)
        if (id == QLatin1String(symbol))
            return symbolPath(id);
    static const QStringList known = pictureIds();
    if (!known.contains(id))
        return {};
    return QStringLiteral(":/art/%1.svg").arg(id);
}

constexpr int SizesKeptPerPicture = 3;

QString symbolKey(const QString &id, Artwork::Backdrop backdrop)
{
    return QStringLiteral("%1@%2").arg(id).arg(int(backdrop));
}

// The cache file of a picture drawn from an SVG file. A built-in picture is known by the digest
// taken when the program was built and the words put in it; only a picture from elsewhere is
// read for it.
QString cacheFile(const QString &id, const QString &svgPath, const QSize &size)
{
    if (!DiskCache::available())
        return {};
    QByteArray content;
    if (const PictureIndex::Entry *entry = PictureIndex::find(svgPath)) {
        content = QByteArray(reinterpret_cast<const char *>(&entry->digest), sizeof entry->digest);
        content += translatedWords();
    } else {
        content = svgData(svgPath);
        if (content.isEmpty())
            return {};
    }
    return DiskCache::fileFor(id, content, size);
}

} // namespace

// Nothing is rendered here: each picture is made the first time it is asked for, at the size
// asked, so the running game holds only what the screen shows.
Artwork::Artwork() = default;

const QImage &Artwork::symbol(int symbol, Backdrop backdrop) const
{
    if (symbol < 0 || symbol >= symbolCount) {
        static const QImage none;
        qCWarning(lcArtwork) << "no symbol" << symbol;
        return none;
    }
    QImage &picture = m_symbols[size_t(backdrop)][size_t(symbol)];
    if (picture.isNull()) {
        const QString id = symbolId(symbol);
        const QSize size(SymbolSize, SymbolSize);
        const QString file = cacheFile(symbolKey(id, backdrop), symbolPath(id), size);
        picture = DiskCache::read(file, size);
        if (picture.isNull()) {
            picture = onBackdrop(renderSvg(symbolPath(id)), backdrop, size);
            DiskCache::write(file, picture);
        }
    }
    return picture;
}

QImage Artwork::symbol(int symbol, Backdrop backdrop, const QSize &size) const
{
    if (symbol < 0 || symbol >= symbolCount || size.isEmpty())
        return {};
    if (size == QSize(SymbolSize, SymbolSize))
        return this->symbol(symbol, backdrop);
    const QString id = symbolId(symbol);
    return sized(symbolKey(id, backdrop), symbolPath(id), size,
                 [&] { return onBackdrop(renderSvg(symbolPath(id), size), backdrop, size); })
        .toImage();
}

TrimmedImage Artwork::trimmedSymbol(int symbol, Backdrop backdrop, const QSize &size) const
{
    if (symbol < 0 || symbol >= symbolCount || size.isEmpty() || backdrop == Backdrop::Split)
        return {};
    const QString id = symbolId(symbol);
    const SizedKey key {symbolKey(id, backdrop) + QStringLiteral("/trimmed"), size};
    if (const TrimmedImage *kept = m_trimmed.find(key))
        return *kept;
    const QColor ground = backdropColour(backdrop);
    const QString file = cacheFile(key.id, symbolPath(id), size);
    TrimmedImage picture = DiskCache::readTrimmed(file, size, ground);
    if (picture.isNull()) {
        picture = TrimmedImage::trim(onBackdrop(renderSvg(symbolPath(id), size), backdrop, size), ground);
        DiskCache::write(file, picture);
    }
    if (!picture.isNull())
        m_trimmed.insert(key, picture);
    return picture;
}

QPixmap Artwork::pixmap(const QString &id) const
{
    const auto it = m_pictures.constFind(id);
    if (it != m_pictures.constEnd())
        return *it;
    const QString path = picturePath(id);
    if (path.isEmpty()) {
        qCWarning(lcArtwork) << "no picture named" << id;
        return {};
    }
    // At its own size, as an earlier run kept it or rendered now: the size comes from the
    // index made at build time, so the SVG is parsed only when nothing on the disk serves.
    QSize size = PictureIndex::size(path);
    if (size.isEmpty())
        size = QImageReader(path, "svg").size();
    const QString file = cacheFile(id, path, size);
    QImage picture = DiskCache::read(file, size);
    if (picture.isNull()) {
        picture = renderSvg(path);
        DiskCache::write(file, picture);
    }
    if (picture.isNull())
        return {};
    // Not scanned for transparency: on a screen of another size this picture is only a name
    // and a size, and its pixels are never read from the disk.
    const QPixmap pixmap = QPixmap::fromImage(picture, Qt::NoOpaqueDetection);
    m_pictures.insert(id, pixmap);
    m_idByKey.insert(pixmap.cacheKey(), id);
    return pixmap;
}

QImage Artwork::image(const QString &id) const
{
    return pixmap(id).toImage();
}

QPixmap Artwork::pixmap(const QPixmap &logical, const QSize &size) const
{
    if (logical.isNull() || size.isEmpty())
        return {};
    if (size == logical.size())
        return logical;
    const auto it = m_idByKey.constFind(logical.cacheKey());
    if (it == m_idByKey.constEnd())
        return logical.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString id = *it;
    return sized(id, picturePath(id), size, [&] { return renderSvg(picturePath(id), size); });
}

QIcon Artwork::windowIcon() const
{
    static const QString path = QStringLiteral(":/art/desktop/org.farrowind.Farrowind.svg");
    QIcon icon;
    for (const int side : {16, 32, 48, 64}) {
        const QSize size(side, side);
        icon.addPixmap(sized(path, path, size, [&] { return renderSvg(path, size); }));
    }
    return icon;
}

std::function<QPixmap(const QPixmap &, const QSize &)> Artwork::deviceSource() const
{
    return [this](const QPixmap &logical, const QSize &size) { return pixmap(logical, size); };
}

QPixmap Artwork::sized(const QString &id, const QString &svgPath, const QSize &size,
                       const std::function<QImage()> &render) const
{
    const SizedKey key {id, size};
    if (const QPixmap *kept = m_sized.find(key))
        return *kept;
    const QString file = cacheFile(id, svgPath, size);
    QImage rendered = DiskCache::read(file, size);
    if (rendered.isNull()) {
        rendered = render();
        DiskCache::write(file, rendered);
    }
    const QPixmap image = QPixmap::fromImage(std::move(rendered));
    if (!image.isNull())
        m_sized.insert(key, image);
    return image;
}

template<typename Picture> const Picture *Artwork::SizedPictures<Picture>::find(const SizedKey &key) const
{
    const auto it = pictures.constFind(key);
    return it == pictures.constEnd() ? nullptr : &*it;
}

template<typename Picture> void Artwork::SizedPictures<Picture>::insert(const SizedKey &key, const Picture &picture)
{
    int kept = 0;
    for (const SizedKey &k : std::as_const(order))
        kept += k.id == key.id;
    if (kept >= SizesKeptPerPicture) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order[i].id == key.id) {
                pictures.remove(order.takeAt(i));
                break;
            }
        }
    }
    pictures.insert(key, picture);
    order.append(key);
}

QString Artwork::symbolId(int symbol)
{
    if (symbol < 0 || symbol >= symbolCount)
        return {};
    return QLatin1String(symbolIds[symbol]);
}

QColor Artwork::backdropColour(Backdrop backdrop)
{
    switch (backdrop) {
    case Backdrop::Gold:
    case Backdrop::Split: return QColor(0x6b, 0x7a, 0x1e);  // olive green
    case Backdrop::Silver: return QColor(0x9c, 0x9c, 0x9c); // grey
    }
    return {};
}
