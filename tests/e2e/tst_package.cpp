// SPDX-License-Identifier: MIT
// The Debian package as a player gets it: scripts/package builds it, lintian finds no error
// in it, its dependencies come from the libraries the program links, it unpacks into a root
// of its own with everything in Debian's places, and the program starts from there. A second
// checkout of the same commit, built elsewhere, gives the same package byte for byte.
#include "support/xsession.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <sys/stat.h>

class TestPackage : public QObject
{
    Q_OBJECT

    QString m_deb;
    QTemporaryDir m_root;

    QString unpacked(const QString &path) const { return m_root.path() + QStringLiteral("/usr/") + path; }

    // Runs a tool; its exit code, or -1 when it did not run or end. Output and errors in *out.
    static int run(const QString &program, const QStringList &args, QByteArray *out, int timeoutMs = 120000)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        return run(tool, program, args, out, timeoutMs);
    }
    // The same with a process the caller has set up (its environment, its channels).
    static int run(QProcess &tool, const QString &program, const QStringList &args, QByteArray *out,
                   int timeoutMs = 120000)
    {
        tool.start(program, args);
        if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit) {
            *out = tool.readAll() + tool.errorString().toUtf8();
            return -1;
        }
        *out = tool.readAll();
        return tool.exitCode();
    }

    // Another user on another machine than the one the first package came from: files and
    // folders closed to others, another time zone and another number of build jobs.
    static void asAnotherUser(QProcess &tool)
    {
        tool.setChildProcessModifier([] { ::umask(027); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QStringLiteral("Pacific/Kiritimati"));
        const int jobs = env.value(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"), QStringLiteral("2")).toInt();
        env.insert(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"), QString::number(jobs + 1));
        tool.setProcessEnvironment(env);
    }

    // Runs git, as another user if asked; its exit code. Its output in *out, its errors in the
    // test's own.
    static int git(const QStringList &args, QByteArray *out, bool anotherUser = false)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (anotherUser)
            asAnotherUser(tool);
        return run(tool, QStringLiteral("git"), args, out);
    }

    // A package's archive members and its files, each by its listing (mode, owner, size, time),
    // keyed by name.
    static QMap<QString, QString> listing(const QString &deb)
    {
        QMap<QString, QString> lines;
        QByteArray out;
        run(QStringLiteral("ar"), {QStringLiteral("tv"), deb}, &out);
        for (const QByteArray &line : out.split('\n'))
            if (!line.isEmpty())
                lines.insert(QStringLiteral("archive member ") + QString::fromUtf8(line).section(u' ', -1), line);
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb}, &out);
        for (const QByteArray &line : out.split('\n'))
            if (!line.isEmpty())
                lines.insert(QString::fromUtf8(line).section(u' ', -1), line);
        return lines;
    }

    // The files of an unpacked package (DEBIAN/ holding its control files), keyed by path.
    static QMap<QString, QByteArray> contents(const QString &root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(QDir(root).relativeFilePath(file.fileName()), file.readAll());
        }
        return files;
    }

    // What differs between two packages: each archive member and each file inside, by its
    // listing and by its bytes.
    static QStringList differences(const QString &first, const QString &second, const QString &scratch)
    {
        QStringList found;
        const QMap<QString, QString> a = listing(first), b = listing(second);
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (!b.contains(it.key()))
                found << it.key() + QStringLiteral(": only in the first");
            else if (b.value(it.key()) != it.value())
                found << it.key() + QStringLiteral(": listed as\n    ") + it.value() + QStringLiteral("\n    ")
                             + b.value(it.key());
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            if (!a.contains(it.key()))
                found << it.key() + QStringLiteral(": only in the second");
        QByteArray out;
        const QString rootA = scratch + QStringLiteral("/first"), rootB = scratch + QStringLiteral("/second");
        if (run(QStringLiteral("dpkg-deb"), {QStringLiteral("--raw-extract"), first, rootA}, &out) != 0
            || run(QStringLiteral("dpkg-deb"), {QStringLiteral("--raw-extract"), second, rootB}, &out) != 0)
            return found << QStringLiteral("could not unpack: ") + QString::fromUtf8(out);
        const QMap<QString, QByteArray> filesA = contents(rootA), filesB = contents(rootB);
        for (auto it = filesA.cbegin(); it != filesA.cend(); ++it) {
            if (!filesB.contains(it.key()) || filesB.value(it.key()) == it.value())
                continue;
            const QByteArray &other = filesB.value(it.key());
            qsizetype bytes = qAbs(it.value().size() - other.size());
            for (qsizetype i = 0; i < qMin(it.value().size(), other.size()); ++i)
                bytes += it.value().at(i) != other.at(i);
            found << QStringLiteral("%1: %2 bytes differ").arg(it.key()).arg(bytes);
        }
        if (found.isEmpty())
            found << QStringLiteral("every file inside is the same: the archive's headers or compression differ");
        return found;
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing (Debian: cmake, dpkg-dev, lintian)").arg(tool)));
        QVERIFY(m_root.isValid());
        QByteArray out;
        // The package's own Release build, kept beside this build so that a second run is quick.
        const int code = run(QStringLiteral(FARROWIND_SOURCE_DIR "/scripts/package"),
                             {QStringLiteral(FARROWIND_PACKAGE_BUILD)}, &out, 30 * 60 * 1000);
        QVERIFY2(code == 0, out.right(4000).constData());
        m_deb = QString::fromUtf8(out).trimmed().section(u'\n', -1);
        QVERIFY2(QFileInfo(m_deb).fileName().startsWith(QStringLiteral("farrowind_" FARROWIND_VERSION "_")),
                 qPrintable(m_deb));
        QVERIFY(m_deb.endsWith(QStringLiteral(".deb")));
    }

    void lintianFindsNoError()
    {
        QByteArray out;
        run(QStringLiteral("lintian"), {QStringLiteral("--info"), m_deb}, &out);
        QStringList errors;
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("E: "))
                errors << QString::fromUtf8(line);
            else if (line.startsWith("W: ") || line.startsWith("I: "))
                qInfo("lintian: %s", line.constData());
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    void dependenciesComeFromTheLinkedLibraries()
    {
        QByteArray depends;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")}, &depends),
                 0);
        for (const char *library : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6", "libpulse0", "libc6"})
            QVERIFY2(depends.contains(library), depends.constData());
        // The sound plugin speaks to the server through libpulse alone.
        QVERIFY2(!depends.contains("libqt6multimedia"), depends.constData());
        QByteArray section;
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Section")}, &section);
        QCOMPARE(section.trimmed(), QByteArray("games"));
    }

    void unpacksIntoDebiansPlaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "games/farrowind";
        QTest::newRow("menu entry") << "share/applications/org.farrowind.Farrowind.desktop";
        QTest::newRow("icon") << "share/icons/hicolor/scalable/apps/org.farrowind.Farrowind.svg";
        QTest::newRow("metainfo") << "share/metainfo/org.farrowind.Farrowind.metainfo.xml";
        QTest::newRow("manual") << "share/man/man6/farrowind.6.gz";
        QTest::newRow("copyright") << "share/doc/farrowind/copyright";
        QTest::newRow("changelog") << "share/doc/farrowind/changelog.gz";
    }
    void unpacksIntoDebiansPlaces()
    {
        QFETCH(QString, path);
        if (!QFileInfo::exists(unpacked(QStringLiteral("games/farrowind")))) {
            QByteArray out;
            QVERIFY2(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root.path()}, &out) == 0,
                     out.constData());
        }
        QVERIFY2(QFileInfo(unpacked(path)).isFile(), qPrintable(path));
        // The sound plugin, in the game's own folder of the system's library folder.
        QStringList plugins;
        QDirIterator it(unpacked(QStringLiteral("lib")), {QStringLiteral("farrowind-audio.so")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            plugins << it.next();
        QCOMPARE(plugins.size(), 1);
        QCOMPARE(QFileInfo(plugins.first()).dir().dirName(), QStringLiteral("farrowind"));
        // The pay-sheet tool is for whoever checks the pays; it is not part of the game.
        QVERIFY(!QFileInfo::exists(unpacked(QStringLiteral("bin/farrowind-par"))));
        QVERIFY(!QFileInfo::exists(unpacked(QStringLiteral("games/farrowind-par"))));
    }

    // The metainfo carries this version and its release date, and no screenshot unless a
    // public address for one was configured.
    void metainfoNamesThisRelease()
    {
        QFile file(unpacked(QStringLiteral("share/metainfo/org.farrowind.Farrowind.metainfo.xml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpression release(
            QStringLiteral("<release version=\"([^\"]+)\" date=\"(\\d{4}-\\d{2}-\\d{2})\""));
        const QRegularExpressionMatch m = release.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1), QStringLiteral(FARROWIND_VERSION));
        QCOMPARE(m.captured(2), QStringLiteral(FARROWIND_RELEASE_DATE));
        QVERIFY(!text.contains(QStringLiteral("example.org")));
        QVERIFY(!text.contains(QStringLiteral("<screenshots>")));
    }

    // A second checkout of the commit, in another folder, its files given other times, built
    // into a folder outside it by another user (see asAnotherUser), gives the same package byte
    // for byte. What is not committed yet is carried over, so that the two trees match.
    void sameCommitGivesTheSamePackage()
    {
        QVERIFY(!m_deb.isEmpty());
        const QString source = QStringLiteral(FARROWIND_SOURCE_DIR);
        QByteArray commit, out;
        if (git({QStringLiteral("-C"), source, QStringLiteral("rev-parse"), QStringLiteral("HEAD")}, &commit) != 0)
            QSKIP("The sources are not a git checkout");
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString checkout = scratch.filePath(QStringLiteral("checkout"));
        QElapsedTimer took;
        took.start();
        QCOMPARE(git({QStringLiteral("clone"), QStringLiteral("--quiet"), QStringLiteral("--shared"),
                      QStringLiteral("--no-checkout"), source, checkout},
                     &out, true),
                 0);
        QCOMPARE(git({QStringLiteral("-C"), checkout, QStringLiteral("checkout"), QStringLiteral("--quiet"),
                      QStringLiteral("--detach"), QString::fromLatin1(commit.trimmed())},
                     &out, true),
                 0);
        QCOMPARE(git({QStringLiteral("-C"), source, QStringLiteral("diff"), QStringLiteral("--binary"),
                      QStringLiteral("HEAD")},
                     &out),
                 0);
        if (!out.isEmpty()) {
            QFile patch(scratch.filePath(QStringLiteral("uncommitted.diff")));
            QVERIFY(patch.open(QIODevice::WriteOnly) && patch.write(out) == out.size());
            patch.close();
            QCOMPARE(git({QStringLiteral("-C"), checkout, QStringLiteral("apply"), patch.fileName()}, &out, true), 0);
        }
        QCOMPARE(git({QStringLiteral("-C"), source, QStringLiteral("ls-files"), QStringLiteral("-z"),
                      QStringLiteral("--others"), QStringLiteral("--exclude-standard")},
                     &out),
                 0);
        for (const QByteArray &name : out.split('\0')) {
            const QString path = QString::fromUtf8(name);
            if (path.isEmpty())
                continue;
            QVERIFY(QDir().mkpath(QFileInfo(checkout + u'/' + path).path()));
            QVERIFY2(QFile::copy(source + u'/' + path, checkout + u'/' + path), qPrintable(path));
        }
        // Every file of the second checkout gets a time of its own, years before the commit.
        int n = 0;
        QDirIterator it(checkout, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.fileName().contains(QStringLiteral("/.git/")))
                continue;
            const QDateTime time = QDateTime(QDate(2004, 2, 29), QTime(3, 4), Qt::UTC).addSecs(3607 * n++);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.setFileTime(time, QFileDevice::FileModificationTime), qPrintable(file.fileName()));
        }

        QProcess package;
        asAnotherUser(package);
        package.setProcessChannelMode(QProcess::MergedChannels);
        QVERIFY2(run(package, checkout + QStringLiteral("/scripts/package"),
                     {scratch.filePath(QStringLiteral("build"))}, &out, 30 * 60 * 1000)
                     == 0,
                 out.right(4000).constData());
        const QString second = QString::fromUtf8(out).trimmed().section(u'\n', -1);
        qInfo("The second checkout was made and packaged in %lld s", took.elapsed() / 1000);
        QCOMPARE(QFileInfo(second).fileName(), QFileInfo(m_deb).fileName());

        QFile a(m_deb), b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        if (a.readAll() != b.readAll())
            QFAIL(qPrintable(
                QStringLiteral("%1 and %2 differ:\n  %3")
                    .arg(m_deb, second, differences(m_deb, second, scratch.path()).join(QStringLiteral("\n  ")))));
    }

    void unpackedProgramStarts()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        XSession x;
        QVERIFY(x.start(QSize(800, 600)));
        QVERIFY(x.startGame(unpacked(QStringLiteral("games/farrowind"))));
        QVERIFY(XSession::waitFor([&] { return x.windowRect(QStringLiteral("Farrowind")) == QRect(0, 0, 800, 600); },
                                  20000));
        QThread::msleep(1000);
        x.key(QStringLiteral("ctrl+q"));
        QVERIFY(x.game().waitForFinished(10000));
        QCOMPARE(x.game().exitCode(), 0);
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
