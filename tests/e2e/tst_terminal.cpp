// SPDX-License-Identifier: MIT
// The real program started from a terminal: --help and --version answer without a display, a
// mistyped option is refused, no display is one line and exit status 1, and --windowed and
// --fullscreen win over the mode that was remembered. What only answers stores nothing.
#include "support/xsession.h"

#include <QSettings>

namespace {
// Where a row starts the program: NoDisplay takes the display variables out of its environment,
// GoneDisplay then points DISPLAY at a number without a server, and Xvfb leaves the test's X
// session in place.
enum class Place { NoDisplay, GoneDisplay, Xvfb };

// An X display that no server serves.
QString goneDisplay()
{
    // A number is free only with neither a socket nor a lock file: with a socket for 140 and just
    // a lock for 141, the result is ":142".
    for (int n = 140; n < 200; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    // Null when all sixty numbers are taken; the GoneDisplay branch of the test checks for this
    // before it sets DISPLAY.
    return {};
}
} // namespace

// QTest keeps its column values as metatypes, so addColumn<Place> and QFETCH need this, at global
// scope and before their first use.
Q_DECLARE_METATYPE(Place)

class TestTerminal : public QObject
{
    Q_OBJECT

    XSession m_x;
    const QRect m_screen {0, 0, 1024, 768};
    // Lies inside the screen (60 + 880 = 940 of 1024, 40 + 660 = 700 of 768) and differs from it
    // in place and size, so the window's rectangle alone tells which mode the game is in.
    const QRect m_remembered {60, 40, 880, 660};

    QString gameFolder() const { return m_x.configDir() + QStringLiteral("/farrowind"); }

    // Stores what an earlier run would have left. The rectangle is written in both modes, because
    // a game remembered as full screen must come back to it under --windowed.
    void remember(bool fullScreen)
    {
        QSettings ini(gameFolder() + QStringLiteral("/Preferences.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("window/fullScreen"), fullScreen);
        ini.setValue(QStringLiteral("window/x"), m_remembered.x());
        ini.setValue(QStringLiteral("window/y"), m_remembered.y());
        ini.setValue(QStringLiteral("window/width"), m_remembered.width());
        ini.setValue(QStringLiteral("window/height"), m_remembered.height());
        // The game is another process and reads the file itself, so the values must be on disk
        // before it starts.
        ini.sync();
        QCOMPARE(ini.status(), QSettings::NoError);
    }

private slots:
    void initTestCase()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        QVERIFY2(m_x.start(m_screen.size()), "Xvfb did not start");
    }

    // A row that failed leaves no game behind for the next one to find.
    void cleanup()
    {
        // Only a game started through m_x can outlive its row; the QProcess local to the test
        // function kills its program when it is destroyed.
        if (m_x.game().state() != QProcess::NotRunning) {
            m_x.game().kill();
            m_x.game().waitForFinished(5000);
        }
    }

    // Runs before each row, so preferences written for one row cannot set the mode of the next,
    // and a folder found empty at the end proves that this row's program stored nothing.
    void init()
    {
        QDir(m_x.configDir()).removeRecursively();
        QVERIFY(QDir().mkpath(m_x.configDir()));
    }

    // The rows are of two kinds, told apart by the last column: a valid rectangle means a game
    // that plays until its window is closed, a null one a program that prints and ends. Values
    // must follow the order of the columns.
    void answersFromTheTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("status");
        // What it prints: the first line, on the error output or the standard one; for the
        // errors that line alone.
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("onErrorOutput");
        // Text expected anywhere in the same output; a row with a null string here asks for
        // nothing more.
        QTest::addColumn<QString>("printedToo");
        // For the game that plays: the mode remembered (-1: nothing) and the window it shows.
        QTest::addColumn<int>("rememberedFullScreen");
        QTest::addColumn<QRect>("window");

        const QString usage = QStringLiteral("Usage: farrowind [--fullscreen | --windowed]");
        QTest::newRow("--help, no display") << QStringList {"--help"} << Place::NoDisplay << QString() << 0 << usage
                                            << false << QStringLiteral("--windowed") << -1 << QRect();
        QTest::newRow("-h in German, no display")
            << QStringList {"-h"} << Place::NoDisplay << QStringLiteral("de") << 0
            << QStringLiteral("Aufruf: farrowind [--fullscreen | --windowed]") << false
            << QStringLiteral("in einem Fenster starten") << -1 << QRect();
        QTest::newRow("--version, no display")
            << QStringList {"--version"} << Place::NoDisplay << QString() << 0
            << QStringLiteral("farrowind " FARROWIND_VERSION) << false << QString() << -1 << QRect();
        // Given a working display, so that only the option can be the reason for ending. Status 2
        // keeps a refused option apart from status 1, a display that cannot be used.
        QTest::newRow("--bogus, with a display")
            << QStringList {"--bogus"} << Place::Xvfb << QString() << 2
            << QStringLiteral("farrowind: unknown option '--bogus'") << true << usage << -1 << QRect();
        QTest::newRow("no arguments, no display")
            << QStringList() << Place::NoDisplay << QString() << 1
            << QStringLiteral("farrowind: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set)")
            << true << QString() << -1 << QRect();
        // The number is looked up here for the message and again in the test for DISPLAY; the row
        // relies on both finding the same one.
        QTest::newRow("no arguments, a display that is gone")
            << QStringList() << Place::GoneDisplay << QString() << 1
            << QStringLiteral("farrowind: no display to show the game on (could not connect to display %1)")
                   .arg(goneDisplay())
            << true << QString() << -1 << QRect();
        QTest::newRow("a platform plugin that is missing")
            << QStringList {"-platform", "bogus"} << Place::Xvfb << QString() << 1
            << QStringLiteral("farrowind: the display platform plugin \"bogus\" is missing (Could not find the Qt "
                              "platform plugin \"bogus\" in \"\")")
            << true << QString() << -1 << QRect();
        // The remembered mode is the opposite of the option in this row and the next, so a game
        // that ignored its option would show the wrong rectangle.
        QTest::newRow("--windowed, full screen remembered")
            << QStringList {"--windowed"} << Place::Xvfb << QString() << 0 << QString() << false << QString() << 1
            << m_remembered;
        QTest::newRow("--fullscreen, a window remembered") << QStringList {"--fullscreen"} << Place::Xvfb << QString()
                                                           << 0 << QString() << false << QString() << 0 << m_screen;
    }
    void answersFromTheTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Place, place);
        QFETCH(QString, language);
        QFETCH(int, status);
        QFETCH(QString, firstLine);
        QFETCH(bool, onErrorOutput);
        QFETCH(QString, printedToo);
        QFETCH(int, rememberedFullScreen);
        QFETCH(QRect, window);

        QProcessEnvironment env = m_x.environment();
        // These outrank LANG, so a developer's own locale would otherwise change the messages
        // compared below.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        if (!language.isEmpty())
            env.insert(QStringLiteral("LANGUAGE"), language);
        // The platform variables go too: with QT_QPA_PLATFORM=offscreen, for one, Qt would start
        // without any display.
        if (place != Place::Xvfb) {
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
                env.remove(QString::fromLatin1(name));
        }
        // Must follow the removal above, which would take this DISPLAY out again.
        if (place == Place::GoneDisplay) {
            QVERIFY2(!goneDisplay().isEmpty(), "every X display number is taken");
            env.insert(QStringLiteral("DISPLAY"), goneDisplay());
        }

        if (window.isValid()) {
            // The game itself: it starts in the mode asked for and remembers it.
            remember(rememberedFullScreen == 1);
            QVERIFY(m_x.startGame(QStringLiteral(FARROWIND_BIN), arguments));
            QRect shown;
            // Polls until position and size both match, since a window can appear before it
            // reaches its final place; shown keeps the last rectangle for the failure message.
            const bool reached = XSession::waitFor(
                [&] {
                    shown = m_x.windowRect(QStringLiteral("Farrowind"));
                    return shown == window;
                },
                20000);
            QVERIFY2(reached, qPrintable(QStringLiteral("the window stands at %1,%2 %3x%4")
                                             .arg(shown.x())
                                             .arg(shown.y())
                                             .arg(shown.width())
                                             .arg(shown.height())));
            // Read while the game still runs, so the mode has to be stored by the time the window
            // stands, not just on exit.
            const QSettings ini(gameFolder() + QStringLiteral("/Preferences.ini"), QSettings::IniFormat);
            const bool fullScreen = arguments.contains(QStringLiteral("--fullscreen"));
            QCOMPARE(ini.value(QStringLiteral("window/fullScreen")).toString(),
                     fullScreen ? QStringLiteral("true") : QStringLiteral("false"));
            QVERIFY(m_x.closeWindow(QStringLiteral("Farrowind")));
            QVERIFY(m_x.game().waitForFinished(10000));
            QCOMPARE(m_x.game().exitStatus(), QProcess::NormalExit);
            QCOMPARE(m_x.game().exitCode(), status);
            return;
        }

        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(FARROWIND_BIN), arguments);
        QVERIFY2(game.waitForStarted(10000), qPrintable(game.errorString()));
        // A program that went on to play instead of answering would not end, and fails here.
        QVERIFY(game.waitForFinished(20000));
        // Ended by itself, not aborted: no core dump.
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), status);
        const QString out = QString::fromUtf8(game.readAllStandardOutput());
        const QString err = QString::fromUtf8(game.readAllStandardError());
        const QString printed = onErrorOutput ? err : out;
        QCOMPARE(onErrorOutput ? out : err, QString());
        QCOMPARE(printed.section(u'\n', 0, 0), firstLine);
        // Status 1 must print its one line and nothing else. Help and the refused option print
        // more after theirs, so they are held to the first line and printedToo.
        if (status == 1)
            QCOMPARE(printed, firstLine + u'\n');
        QVERIFY2(printed.contains(printedToo), qPrintable(printed));
        // Nothing stored, nothing locked: not even the game's folder.
        QVERIFY2(QDir(m_x.configDir()).isEmpty(), qPrintable(QDir(m_x.configDir()).entryList().join(u' ')));
    }
};

// The test needs no display for itself, only for the programs it starts, so it runs on a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestTerminal)
#include "tst_terminal.moc"
