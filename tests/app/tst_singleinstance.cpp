// SPDX-License-Identifier: MIT
#include "app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using Result = SingleInstance::Result;

// Exercises SingleInstance through real files: each test builds a lock path in its own temporary
// folder, prepares what stands there, then calls acquire() and compares the Result. Two objects on
// one path stand in for two copies of the game, and leaving a block destroys them, which is how a
// copy ends here. The data-driven tests take their rows from the function of the same name ending
// in _data, which the test framework runs first.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Both objects live in this one process, so the lock has to conflict between two objects and
    // not just between two processes. The inner block destroys them before the third object tries
    // the same path.
    void secondCopyIsRefusedUntilTheFirstEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("farrowind.lock"));
        {
            SingleInstance first(path);
            QCOMPARE(first.acquire(), Result::Acquired);
            SingleInstance second(path);
            QCOMPARE(second.acquire(), Result::AnotherCopyRunning);
        }
        SingleInstance next(path);
        QCOMPARE(next.acquire(), Result::Acquired);
    }

    // Whatever a run that crashed, or anything else, left in the file, the lock is taken.
    void leftoverContentsDoNotMatter_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        // The text is 12 bytes long, so a length of 13 also takes in the literal's closing zero
        // byte.
        QTest::newRow("garbage") << QByteArray("\xff\x01not a pid\n", 13);
        QTest::newRow("a process that is gone") << QByteArray("999999\nfarrowind\nhost\n");
        // A process with this number is certainly running, so judging the lock by the stored
        // number would wrongly refuse the start.
        QTest::newRow("this very process") << QByteArray::number(qint64(::getpid())) + '\n';
    }
    void leftoverContentsDoNotMatter()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("farrowind.lock"));
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(contents);
        // Closing flushes the buffered bytes, so the contents are on disk before acquire() meets
        // the file.
        lock.close();
        SingleInstance next(path);
        QCOMPARE(next.acquire(), Result::Acquired);
    }

    // A lock file that cannot be used is told apart from another copy, with the reason.
    // A folder that cannot be written: the game starts (to show what it holds, moving none of
    // it), and a lock file already there still keeps a second copy out.
    void readOnlyFolderStillStarts_data()
    {
        QTest::addColumn<bool>("lockThere");
        QTest::newRow("lock file there") << true;
        QTest::newRow("no lock file") << false;
    }
    void readOnlyFolderStillStarts()
    {
        QFETCH(bool, lockThere);
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        // Root ignores permission bits, so clearing the write bit would not stop it; it gets a
        // small file system remounted read-only instead.
        const bool root = ::geteuid() == 0;
        if (root && ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0)
            QFAIL(qPrintable(QStringLiteral("no tmpfs can be mounted here: %1").arg(std::strerror(errno))));
        const QString path = dir.filePath(QStringLiteral("farrowind.lock"));
        // The file has to be made while the folder can still be written, and after the mount,
        // which would otherwise hide it.
        if (lockThere) {
            QFile lock(path);
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        if (root)
            QVERIFY(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
        else
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        {
            SingleInstance first(path);
            QCOMPARE(first.acquire(), Result::Acquired);
            SingleInstance second(path);
            // With no lock file, and none that can be created, the second copy is expected to
            // start as well.
            QCOMPARE(second.acquire(), lockThere ? Result::AnotherCopyRunning : Result::Acquired);
        }
        // Undone only after both objects are gone, so that the temporary folder can be removed
        // when its object is destroyed.
        if (root)
            QVERIFY(::umount2(folder.constData(), MNT_DETACH) == 0);
        else
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void unusableLockFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("dangling link") << QStringLiteral("link") << QStringLiteral("symbolic link");
        QTest::newRow("a folder") << QStringLiteral("folder") << QString();
        QTest::newRow("no permission") << QStringLiteral("unreadable") << QStringLiteral("Permission denied");
        // Another name for some file of the player's, which taking the lock would empty.
        QTest::newRow("hard link") << QStringLiteral("hard link") << QStringLiteral("more than one link");
    }
    void unusableLockFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("farrowind.lock"));
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere/at-all")), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("hard link")) {
            const QString other = dir.filePath(QStringLiteral("letter.txt"));
            QFile letter(other);
            QVERIFY(letter.open(QIODevice::WriteOnly));
            letter.write("Dear");
            letter.close();
            // Both names now lead to the same file, so emptying it through the lock path would
            // empty the letter too.
            QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            if (::geteuid() == 0)
                QSKIP("root may open any file: a permission error cannot be made here");
            QFile lock(path);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.close();
            // With every permission bit cleared, even the owner's attempt to open the file fails.
            QVERIFY(lock.setPermissions({}));
        }
        SingleInstance next(path);
        QCOMPARE(next.acquire(), Result::Unusable);
        QVERIFY2(next.error().contains(reason), qPrintable(next.error()));
        // Reads the file back through its other name, to show that the refusal left its contents
        // alone.
        if (kind == QLatin1String("hard link")) {
            QFile letter(dir.filePath(QStringLiteral("letter.txt")));
            QVERIFY(letter.open(QIODevice::ReadOnly));
            QCOMPARE(letter.readAll(), QByteArray("Dear"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
