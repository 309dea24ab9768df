// SPDX-License-Identifier: MIT
// The Debian package as a player gets it: scripts/package builds it, lintian finds no error
// in it, its dependencies come from the libraries the program links, it unpacks into a root
// of its own with everything in Debian's places, and the program starts from there.
#include "support/xsession.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

class TestPackage : public QObject
{
    Q_OBJECT

    QString m_deb;
    QTemporaryDir m_root;

    QString unpacked(const QString &path) const { return m_root.path() + QStringLiteral("/usr/") + path; }

    // Runs a tool; its exit code, or -1 when it did not run or end. Output in *out.
    static int run(const QString &program, const QStringList &args, QByteArray *out, int timeoutMs = 120000)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, args);
        if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit) {
            *out = tool.readAll() + tool.errorString().toUtf8();
            return -1;
        }
        *out = tool.readAll();
        return tool.exitCode();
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
