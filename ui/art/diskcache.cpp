// SPDX-License-Identifier: MIT
#include "ui/art/diskcache.h"

#include "ui/art/logging.h"
#include "ui/art/trimmedimage.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 Magic = 0x31415746;        // "FWA1": a whole picture
constexpr quint32 TrimmedMagic = 0x32415746; // "FWA2": the inset of a trimmed one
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

QString folder()
{
    static const QString folder = [] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        return base.isEmpty() ? QString() : base + QStringLiteral("/farrowind/art");
    }();
    return folder;
}

QSet<QString> &usedNow()
{
    static QSet<QString> files;
    return files;
}

// A cache file open for reading, through the few system calls a picture needs: a start reads
// dozens of them before its first frame.
class CacheFile
{
public:
    explicit CacheFile(const QString &path)
        : m_path(path)
    {
        if (path.isEmpty())
            return;
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0 && ::fstat(m_fd, &m_stat) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CacheFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CacheFile(const CacheFile &) = delete;
    CacheFile &operator=(const CacheFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    qint64 size() const { return qint64(m_stat.st_size); }
    const QString &path() const { return m_path; }
    // The next record of the file.
    template<typename Record> bool read(Record &record)
    {
        const ssize_t got = ::pread(m_fd, &record, sizeof record, off_t(m_offset));
        m_offset += qint64(sizeof record);
        return got == ssize_t(sizeof record);
    }
    // Marks the file as used now if it was last marked over an hour ago.
    void touchIfOld() const
    {
        if (QDateTime::currentSecsSinceEpoch() - qint64(m_stat.st_mtim.tv_sec) <= 3600)
            return;
        const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        ::futimens(m_fd, times);
    }

private:
    QString m_path;
    int m_fd = -1;
    struct stat m_stat = {};
    qint64 m_offset = 0;
};

// The file's time says when a run last used it; it is set once a run, and only when it is
// an hour old, so reading the cache does not write to the disk at every start.
void used(const QString &file, const CacheFile *open)
{
    if (usedNow().contains(file))
        return;
    usedNow().insert(file);
    if (open)
        open->touchIfOld();
}

bool knownFormat(qint32 format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The pixels after a file's header, rows packed, as store() leaves them.
QImage mapPixels(const CacheFile &in, qint64 offset, const QSize &size, QImage::Format format)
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
    used(in.path(), &in);
    return image;
}

// The folder is kept under this many bytes: pictures at sizes no longer shown go first.
constexpr qint64 Limit = 32 * 1024 * 1024;

// Removes the pictures used longest ago until the folder holds at most limit bytes; the
// pictures this run has used stay, whatever their size.
void prune(qint64 limit)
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

void store(const QString &file, QByteArrayView header, const QImage &pixels)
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

} // namespace

namespace DiskCache {

bool available()
{
    return !folder().isEmpty();
}

QString fileFor(const QString &id, QByteArrayView content, const QSize &size)
{
    const QString place = folder();
    if (place.isEmpty())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(content);
    hash.addData(QByteArray(qVersion()));
    hash.addData(id.toUtf8());
    return QStringLiteral("%1/%2-%3x%4.raw")
        .arg(place, QString::fromLatin1(hash.result().toHex().left(24)))
        .arg(size.width())
        .arg(size.height());
}

QImage read(const QString &file, const QSize &size)
{
    CacheFile in(file);
    if (!in.isOpen())
        return {};
    Header header {};
    if (!in.read(header) || header.magic != Magic || QSize(header.width, header.height) != size
        || !knownFormat(header.format))
        return {};
    return mapPixels(in, sizeof header, size, QImage::Format(header.format));
}

TrimmedImage readTrimmed(const QString &file, const QSize &size, const QColor &ground)
{
    CacheFile in(file);
    if (!in.isOpen())
        return {};
    Header header {};
    Inset inset {};
    if (!in.read(header) || header.magic != TrimmedMagic || !knownFormat(header.format) || !in.read(inset)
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

void write(const QString &file, const QImage &image)
{
    if (image.isNull())
        return;
    const Header header {Magic, image.width(), image.height(), int(image.format())};
    store(file, QByteArrayView(reinterpret_cast<const char *>(&header), sizeof header), image);
}

void write(const QString &file, const TrimmedImage &picture)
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

} // namespace DiskCache
