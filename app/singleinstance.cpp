// SPDX-License-Identifier: MIT
#include "app/singleinstance.h"

#include "machine/machinestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &path)
    : m_path(path)
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}

SingleInstance::Result SingleInstance::acquire()
{
    if (m_fd >= 0 || m_readOnly)
        return Result::Acquired;
    QDir().mkpath(QFileInfo(m_path).path());
    // A link is never followed: it could point the lock anywhere, or nowhere.
    const QByteArray name = QFile::encodeName(m_path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A folder that cannot be written is no reason not to start: the game shows what it holds
    // and moves no money. A lock file already there is locked as it is; where there is none,
    // no other copy can move money there either.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            m_readOnly = true;
            return Result::Acquired;
        }
    }
    if (fd < 0) {
        m_error =
            errno == ELOOP ? QStringLiteral("it is a symbolic link") : QString::fromLocal8Bit(std::strerror(errno));
        return Result::Unusable;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = QStringLiteral("it is not a regular file");
        ::close(fd);
        return Result::Unusable;
    }
    // A file with another name elsewhere is someone's file: taking the lock would empty it.
    if (info.st_nlink > 1) {
        m_error = QStringLiteral("it has more than one link");
        ::close(fd);
        return Result::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::AnotherCopyRunning;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Result::Unusable;
    }
    m_fd = fd;
    // For a person who looks: which process holds it (where the file can be written).
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    return Result::Acquired;
}

QString SingleInstance::defaultPath()
{
    return MachineStore::folder() + QStringLiteral("/farrowind.lock");
}
