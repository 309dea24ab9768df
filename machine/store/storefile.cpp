// SPDX-License-Identifier: MIT
#include "machine/store/storefile.h"

#include "machine/logging.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace StoreFile {
namespace {
CutOff g_cutOff = nullptr;
int g_count = 0;

// Writes all of bytes, through interrupted calls; 0 or the errno of the write that failed.
int writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += n;
    }
    return 0;
}

// Opens a file of our own at path for writing: never through a link planted there, and never
// one that is there already. A file left by a run cut off before its rename is ours to
// replace; anything else at that name is left alone and refused.
int openFresh(const QByteArray &path, int &error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            error = 0;
            return fd;
        }
        error = errno;
        struct stat info = {};
        if (error != EEXIST || ::lstat(path.constData(), &info) != 0)
            return -1;
        if (!S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? EISDIR : ELOOP;
            return -1;
        }
        if (::unlink(path.constData()) != 0) {
            error = errno;
            return -1;
        }
    }
    return -1;
}

// Why the name cannot be replaced: a link there points at someone else's file. (A second
// name is no matter here: the rename gives this name new bytes and leaves the other alone.)
int unusableTarget(const QByteArray &path)
{
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(info.st_mode))
        return ELOOP;
    if (!S_ISREG(info.st_mode))
        return EISDIR;
    // A file made read-only is left as it is: the rename could replace it.
    return ::access(path.constData(), W_OK) != 0 ? errno : 0;
}

// The change time for a file about to replace path: now, and later than path's own, so a
// reader that takes an unchanged size and time for an unchanged file never misses a write.
qint64 laterThan(const QByteArray &path)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0)
        return now;
    return std::max(now, qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000 + 1);
}

QString dated(const QString &path)
{
    return path + QStringLiteral(".damaged-")
           + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// A copy of the bytes at source, synced; 0 or the errno that stopped it.
int copyFile(const QByteArray &source, const QByteArray &target)
{
    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const int out =
        in < 0 ? -1 : ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int failed = in < 0 || out < 0 ? errno : 0;
    char block[65536];
    for (ssize_t n = 1; !failed && n > 0;) {
        n = ::read(in, block, sizeof block);
        failed = n < 0 ? errno : 0;
        if (n > 0)
            failed = writeAll(out, QByteArray::fromRawData(block, n));
    }
    if (!failed && ::fsync(out) != 0)
        failed = errno;
    if (in >= 0)
        ::close(in);
    if (out >= 0) {
        ::close(out);
        if (failed)
            ::unlink(target.constData());
    }
    return failed;
}
} // namespace

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void setCutOff(CutOff cutOff)
{
    g_cutOff = cutOff;
    g_count = 0;
}

void done()
{
    ++g_count;
    if (g_cutOff)
        g_cutOff(g_count);
}

Reading read(const QString &path, qint64 limit)
{
    Reading r;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        r.kind = error == ENOENT  ? Reading::Kind::Missing
                 : error == ELOOP ? Reading::Kind::NotAFile
                                  : Reading::Kind::Unreadable;
        r.error = systemError(error);
        return r;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        r.kind = Reading::Kind::Unreadable;
        r.error = systemError(errno);
    } else if (!S_ISREG(info.st_mode)) {
        r.kind = Reading::Kind::NotAFile;
        r.error = systemError(EISDIR);
    } else if (info.st_size > limit) {
        r.kind = Reading::Kind::TooLarge;
    } else {
        r.kind = Reading::Kind::Read;
        char block[65536];
        while (r.bytes.size() <= limit) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r.kind = Reading::Kind::Unreadable;
                r.error = systemError(errno);
                r.bytes.clear();
                break;
            }
            if (n == 0)
                break;
            r.bytes.append(block, n);
        }
        if (r.kind == Reading::Kind::Read && r.bytes.size() > limit) {
            r.kind = Reading::Kind::TooLarge;
            r.bytes.clear();
        }
    }
    ::close(fd);
    return r;
}

QString replace(const QString &path, const QByteArray &bytes, bool &renamed, Sync sync)
{
    renamed = false;
    const QByteArray target = QFile::encodeName(path);
    int error = unusableTarget(target);
    if (error)
        return systemError(error);
    const QByteArray fresh = target + ".new";
    const int fd = openFresh(fresh, error);
    if (fd < 0)
        return systemError(error);
    error = writeAll(fd, bytes);
    if (!error && sync != Sync::None && ::fsync(fd) != 0)
        error = errno;
    if (!error && sync == Sync::None) {
        const qint64 ms = laterThan(target);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1'000'000}};
        if (::futimens(fd, times) != 0)
            error = errno;
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(fresh.constData());
        return systemError(error);
    }
    done();
    if (::rename(fresh.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(fresh.constData());
        return systemError(error);
    }
    renamed = true;
    done();
    if (sync != Sync::FileAndFolder)
        return {};
    const int dir = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return systemError(errno);
    error = ::fsync(dir) != 0 ? errno : 0;
    ::close(dir);
    if (error)
        return systemError(error);
    done();
    return {};
}

QString append(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    struct stat info = {};
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    if (!error && (!S_ISREG(info.st_mode) || info.st_nlink != 1))
        error = EMLINK;
    if (!error)
        error = writeAll(fd, bytes);
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error)
        done();
    return error ? systemError(error) : QString();
}

QString keepCopy(const QString &path, QString &error)
{
    QString name = dated(path);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = dated(path) + u'-' + QString::number(n);
    const QByteArray source = QFile::encodeName(path);
    const QByteArray target = QFile::encodeName(name);
    struct stat info = {};
    if (::lstat(source.constData(), &info) != 0) {
        error = systemError(errno);
        return {};
    }
    int failed = 0;
    if (!S_ISREG(info.st_mode)) {
        // Not a file of the game's own (a link, a folder): moved aside whole, so what it points
        // to is never touched and its name is free for a file of our own.
        failed = ::rename(source.constData(), target.constData()) != 0 ? errno : 0;
    } else if (::link(source.constData(), target.constData()) != 0) {
        // A second name for the same bytes keeps them whatever replaces the file later; where
        // the file system has no such names, a copy is written.
        failed = copyFile(source, target);
    }
    if (failed) {
        error = systemError(failed);
        return {};
    }
    qCWarning(lcSettings) << path << "is kept as" << name << "before anything replaces it";
    return name;
}

QString writeProblem(const QString &folder, const QString &file)
{
    const QByteArray dir = QFile::encodeName(folder);
    if (!file.isEmpty()) {
        const QByteArray path = QFile::encodeName(folder + u'/' + file);
        if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0)
            return systemError(errno);
    }
    // A byte written and synced in a file of our own shows what a write meets there now.
    // Made afresh, never through a link planted at its name; one a run cut off left is removed.
    const QByteArray probe = dir + "/.farrowind-probe";
    int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.constData()) == 0)
        fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemError(errno);
    int error = 0;
    if (::write(fd, "x", 1) != 1 || ::fsync(fd) != 0)
        error = errno ? errno : EIO;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? systemError(error) : QString();
}

QString folderProblem(const QString &folder)
{
    const QByteArray dir = QFile::encodeName(folder);
    if (::access(dir.constData(), W_OK | X_OK) != 0)
        return systemError(errno);
    struct statvfs fs = {};
    if (::statvfs(dir.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return systemError(EROFS);
    return {};
}

} // namespace StoreFile
