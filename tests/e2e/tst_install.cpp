// SPDX-License-Identifier: MIT
// The installed game: the program, its menu entry, icon and metainfo under a prefix, the
// entry and metainfo valid by the desktop's own validators, and the program starting from
// any folder.
#include "support/xsession.h"

#include <QFileInfo>

// Installs the finished build once into a temporary folder, then checks that tree from several
// sides: the files, the pay tool, the desktop entry, the metainfo and the program itself. External
// tools go through run(), whose exit code decides the result. The tests after initTestCase only
// need the installed tree, not each other, and just the last one needs an X display.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    // Names the menu entry, the icon and the metainfo file, and is also the value the entry's Icon
    // line must have.
    const QString m_id = QStringLiteral("org.farrowind.Farrowind");

    QString installed(const QString &path) const { return m_prefix.path() + u'/' + path; }

    // Runs a tool and returns its exit code (-1 when it did not run); its output goes to the log.
    static int run(const QString &program, const QStringList &args, const QString &folder = {})
    {
        QProcess tool;
        // Error output is merged in so that a validator's complaints reach the log together with
        // its normal output.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        if (!folder.isEmpty())
            tool.setWorkingDirectory(folder);
        tool.start(program, args);
        // A tool that cannot start, crashes or needs more than two minutes gives -1, which no
        // caller accepts. QProcess kills a tool still running when it is destroyed.
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
            return -1;
        const QByteArray out = tool.readAll().trimmed();
        if (!out.isEmpty())
            qInfo("%s: %s", qPrintable(QFileInfo(program).fileName()), out.constData());
        return tool.exitCode();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        // Copies from the build folder, so the project must be built beforehand. Without a
        // successful install the other tests have nothing to look at.
        QCOMPARE(run(QStringLiteral(FARROWIND_CMAKE), {QStringLiteral("--install"), QStringLiteral(FARROWIND_BUILD_DIR),
                                                       QStringLiteral("--prefix"), m_prefix.path()}),
                 0);
    }

    void everythingIsInItsPlace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << QStringLiteral("bin/farrowind");
        // The plugin folder is joined to the file name at compile time and must be relative,
        // because installed() puts the prefix before it.
        QTest::newRow("sound plugin") << QStringLiteral(FARROWIND_AUDIO_PLUGIN_DIR "/farrowind-audio.so");
        QTest::newRow("pay sheet plot") << QStringLiteral(FARROWIND_AUDIO_PLUGIN_DIR "/farrowind-par-plot.so");
        QTest::newRow("menu entry") << QStringLiteral("share/applications/%1.desktop").arg(m_id);
        QTest::newRow("icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(m_id);
        QTest::newRow("metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(m_id);
    }
    void everythingIsInItsPlace()
    {
        QFETCH(QString, path);
        // False for a missing path and also for a folder of that name.
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
    }

    // The installed pay-sheet tool finds its plot plugin from its own folder.
    void payToolFindsItsPlotPlugin()
    {
        // Exit code 0 is the whole check. Program and picture are given by absolute path, so the
        // working folder plays no part.
        QCOMPARE(run(installed(QStringLiteral("bin/farrowind-par")),
                     {QStringLiteral("--plot"), installed(QStringLiteral("band.png")), QStringLiteral("--version")}),
                 0);
    }

    void menuEntryIsValid()
    {
        // A missing validator fails the test instead of skipping it, so an unchecked entry cannot
        // pass unnoticed.
        if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
            QFAIL("desktop-file-validate is missing (Debian: desktop-file-utils)");
        const QString entry = installed(QStringLiteral("share/applications/%1.desktop").arg(m_id));
        QCOMPARE(run(QStringLiteral("desktop-file-validate"), {entry}), 0);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // A valid entry could still be the wrong one, so the lines that matter are compared too.
        // The line end after Exec matters: without it, "Exec=farrowind-par" would match as well.
        QVERIFY(text.contains("Categories=Game;ArcadeGame;"));
        QVERIFY(text.contains("Exec=farrowind\n"));
        QVERIFY(text.contains("Icon=" + m_id.toUtf8() + '\n'));
    }

    void metainfoIsValid()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("appstreamcli")).isEmpty())
            QFAIL("appstreamcli is missing (Debian: appstream)");
        // --no-net keeps the validator off the network, so the result does not depend on a
        // connection.
        QCOMPARE(run(QStringLiteral("appstreamcli"),
                     {QStringLiteral("validate"), QStringLiteral("--no-net"),
                      installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(m_id))}),
                 0);
    }

    void installedProgramStartsFromAnyFolder()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        // A session of its own, ended with this function.
        XSession x;
        QVERIFY(x.start(QSize(800, 600)));
        QTemporaryDir elsewhere;
        // Must be set before the start, since a running process does not take it over. An empty
        // folder shows that the program does not look for its files in the current one.
        x.game().setWorkingDirectory(elsewhere.path());
        QVERIFY(x.startGame(installed(QStringLiteral("bin/farrowind"))));
        // With no stored preferences in the new session, the window is expected to fill the
        // screen.
        QVERIFY(XSession::waitFor([&] { return x.windowRect(QStringLiteral("Farrowind")) == QRect(0, 0, 800, 600); },
                                  20000));
        // The window's size can be right before the program handles keys, so the quit key is held
        // back for a second.
        QThread::msleep(1000);
        x.key(QStringLiteral("ctrl+q"));
        QVERIFY(x.game().waitForFinished(10000));
        QCOMPARE(x.game().exitCode(), 0);
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
