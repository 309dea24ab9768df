// SPDX-License-Identifier: MIT
#include "ui/art/artwork.h"

#include "ui/art/logging.h"
#include "ui/art/pictureindex.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <QSet>

#include <algorithm>
#include <sys/mman.h>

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

// Rendered pictures kept on disk between runs, so a start with a warm cache shows its first
// frame without rendering SVG. A file is named for the art's content, the Qt that drew it and
// the size, and holds the raw pixels behind a small header.
class DiskCache
{
public:
    static QString fileFor(const QString &id, const QString &svgPath, const QSize &size)
    {
        const QString folder = DiskCache::folder();
        if (folder.isEmpty())
            return {};
        // A built-in picture is known by the digest taken when the program was built; only a
        // picture from elsewhere is read for it.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (const PictureIndex::Entry *entry = PictureIndex::find(svgPath)) {
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(&entry->digest), sizeof entry->digest));
            hash.addData(translatedWords());
        } else {
            const QByteArray svg = svgData(svgPath);
            if (svg.isEmpty())
                return {};
            hash.addData(svg);
        }
        hash.addData(QByteArray(qVersion()));
        hash.addData(id.toUtf8());
        return QStringLiteral("%1/%2-%3x%4.raw")
            .arg(folder, QString::fromLatin1(hash.result().toHex().left(24)))
            .arg(size.width())
            .arg(size.height());
    }

    static QImage read(const QString &file, const QSize &size)
    {
        QFile in(file);
        if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
            return {};
        Header header {};
        if (!readInto(in, header) || header.magic != Magic || QSize(header.width, header.height) != size
            || !knownFormat(header.format))
            return {};
        return mapPixels(in, sizeof header, size, QImage::Format(header.format));
    }

    // A trimmed picture of a size, its ground given; null when the file does not hold one.
    static TrimmedImage readTrimmed(const QString &file, const QSize &size, const QColor &ground)
    {
        QFile in(file);
        if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
            return {};
        Header header {};
        Inset inset {};
        if (!readInto(in, header) || header.magic != TrimmedMagic || !knownFormat(header.format) || !readInto(in, inset)
            || QSize(inset.wholeWidth, inset.wholeHeight) != size)
            return {};
        // The inset lies within the picture (a damaged file's figures may be anything).
        if (header.width < 0 || header.height < 0 || inset.left < 0 || inset.top < 0
            || inset.left > size.width() - header.width || inset.top > size.height() - header.height)
            return {};
        TrimmedImage picture {size, ground, {}, QPoint(inset.left, inset.top)};
        const QSize pixels(header.width, header.height);
        if (pixels.isEmpty()) {
            if (in.size() != qint64(sizeof header + sizeof inset))
                return {};
            used(file, &in);
            return picture;
        }
        picture.inset = mapPixels(in, sizeof header + sizeof inset, pixels, QImage::Format(header.format));
        return picture.inset.isNull() ? TrimmedImage() : picture;
    }

    static void write(const QString &file, const QImage &image)
    {
        if (image.isNull())
            return;
        const Header header {Magic, image.width(), image.height(), int(image.format())};
        store(file, QByteArrayView(reinterpret_cast<const char *>(&header), sizeof header), image);
    }

    static void write(const QString &file, const TrimmedImage &picture)
    {
        if (picture.isNull())
            return;
        const QImage &pixels = picture.inset;
        const Header header {TrimmedMagic, pixels.width(), pixels.height(),
                             int(pixels.isNull() ? QImage::Format_RGB32 : pixels.format())};
        const Inset inset {picture.insetAt.x(), picture.insetAt.y(), picture.size.width(), picture.size.height()};
        QByteArray head(reinterpret_cast<const char *>(&header), sizeof header);
        head.append(reinterpret_cast<const char *>(&inset), sizeof inset);
        store(file, head, pixels);
    }

    // The folder is kept under this many bytes: pictures at sizes no longer shown go first.
    static constexpr qint64 Limit = 32 * 1024 * 1024;

    // Removes the pictures used longest ago until the folder holds at most limit bytes; the
    // pictures this run has used stay, whatever their size.
    static void prune(qint64 limit)
    {
        struct Kept
        {
            QString path;
            qint64 bytes;
            QDateTime used;
        };
        QList<Kept> files;
        qint64 total = 0;
        // Picked by name here: a wildcard filter would bring in the regular-expression engine.
        QDirIterator it(folder(), QDir::Files);
        while (it.hasNext()) {
            it.next();
            if (!it.fileName().endsWith(QLatin1String(".raw")))
                continue;
            const QFileInfo info = it.fileInfo();
            files.append({info.filePath(), info.size(), info.lastModified()});
            total += info.size();
        }
        if (total <= limit)
            return;
        std::sort(files.begin(), files.end(), [](const Kept &a, const Kept &b) { return a.used < b.used; });
        for (const Kept &file : std::as_const(files)) {
            if (total <= limit)
                break;
            if (usedNow().contains(file.path) || !QFile::remove(file.path))
                continue;
            total -= file.bytes;
        }
    }

private:
    template<typename Record> static bool readInto(QFile &in, Record &record)
    {
        return in.read(reinterpret_cast<char *>(&record), sizeof record) == qint64(sizeof record);
    }

    static bool knownFormat(qint32 format)
    {
        return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    }

    // The pixels after a file's header, rows packed, as store() leaves them.
    static QImage mapPixels(QFile &in, qint64 offset, const QSize &size, QImage::Format format)
    {
        // Both formats are four bytes a pixel.
        const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
        const qint64 length = offset + qint64(bytesPerLine) * size.height();
        if (in.size() != length)
            return {};
        // The pixels stay in the file's pages, mapped privately: a picture kept only for its
        // size and never drawn is never read in, and one that is drawn costs no copy. The
        // files are only ever replaced whole or removed, which leaves a mapping intact.
        void *base = ::mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE, in.handle(), 0);
        if (base == MAP_FAILED)
            return {};
        auto *mapping = new Mapping {base, size_t(length)};
        QImage image(
            static_cast<uchar *>(base) + offset, size.width(), size.height(), bytesPerLine, format,
            [](void *info) {
                auto *m = static_cast<Mapping *>(info);
                ::munmap(m->base, m->length);
                delete m;
            },
            mapping);
        used(in.fileName(), &in);
        return image;
    }

    static void store(const QString &file, QByteArrayView header, const QImage &pixels)
    {
        if (file.isEmpty())
            return;
        QDir().mkpath(QFileInfo(file).path());
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(header.data(), header.size());
        if (!pixels.isNull())
            out.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes());
        if (!out.commit()) {
            qCDebug(lcArtwork) << "cannot keep rendered picture" << file;
            return;
        }
        used(file, nullptr);
        prune(Limit);
    }

    static QString folder()
    {
        static const QString folder = [] {
            const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
            return base.isEmpty() ? QString() : base + QStringLiteral("/farrowind/art");
        }();
        return folder;
    }

    static QSet<QString> &usedNow()
    {
        static QSet<QString> files;
        return files;
    }

    // The file's time says when a run last used it; it is set once a run, and only when it is
    // an hour old, so reading the cache does not write to the disk at every start.
    static void used(const QString &file, QFile *open)
    {
        if (usedNow().contains(file))
            return;
        usedNow().insert(file);
        if (!open)
            return;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (open->fileTime(QFileDevice::FileModificationTime).secsTo(now) > 3600)
            open->setFileTime(now, QFileDevice::FileModificationTime);
    }

    static constexpr quint32 Magic = 0x31415746;        // "FWA1": a whole picture
    static constexpr quint32 TrimmedMagic = 0x32415746; // "FWA2": the inset of a trimmed one
    struct Header
    {
        quint32 magic;
        qint32 width;
        qint32 height;
        qint32 format;
    };
    // After a trimmed picture's header: where its pixels stand in the whole picture.
    struct Inset
    {
        qint32 left;
        qint32 top;
        qint32 wholeWidth;
        qint32 wholeHeight;
    };
    struct Mapping
    {
        void *base;
        size_t length;
    };
};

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
        const QString file = DiskCache::fileFor(symbolKey(id, backdrop), symbolPath(id), size);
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
    const QString file = DiskCache::fileFor(key.id, symbolPath(id), size);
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
    const QString file = DiskCache::fileFor(id, path, size);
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
    const QString file = DiskCache::fileFor(id, svgPath, size);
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
