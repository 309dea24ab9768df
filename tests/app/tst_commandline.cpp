// SPDX-License-Identifier: MIT
// The command line: what each argument asks for, Qt's own options let through, and what the
// answers print and end with.
#include "app/commandline.h"

#include <QTest>
#include <QTranslator>

// Feeds argument lists to CommandLine and checks the request, the full-screen choice, whether a
// display is named, the exit status and the printed answer. One table drives nearly all of it,
// with a row for each case, and a last test covers the constructor that takes main()'s arguments.
// Declaring the metatype lets a Request travel through a table column.
Q_DECLARE_METATYPE(CommandLine::Request)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readsTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<int>("fullScreen"); // -1: as remembered
        QTest::addColumn<bool>("namesDisplay");
        QTest::addColumn<QString>("firstLine");
        using R = CommandLine::Request;
        const QString usage = QStringLiteral("Usage: farrowind [--fullscreen | --windowed]");
        QTest::newRow("none") << QStringList() << R::Play << -1 << false << QString();
        QTest::newRow("--fullscreen") << QStringList {"--fullscreen"} << R::Play << 1 << false << QString();
        QTest::newRow("--windowed") << QStringList {"--windowed"} << R::Play << 0 << false << QString();
        QTest::newRow("the last of the two counts")
            << QStringList {"--windowed", "--fullscreen"} << R::Play << 1 << false << QString();
        QTest::newRow("-h") << QStringList {"-h"} << R::Help << -1 << false << usage;
        // The mode read before --help is still recorded, hence 0 here and not -1.
        QTest::newRow("--help after a mode") << QStringList {"--windowed", "--help"} << R::Help << 0 << false << usage;
        QTest::newRow("-v") << QStringList {"-v"} << R::Version << -1 << false
                            << QStringLiteral("farrowind " FARROWIND_VERSION);
        QTest::newRow("--version") << QStringList {"--version"} << R::Version << -1 << false
                                   << QStringLiteral("farrowind " FARROWIND_VERSION);
        // Whichever comes first decides: --help ends the matter before --bogus is looked at, and
        // the next row shows the reverse.
        QTest::newRow("--help before a mistake")
            << QStringList {"--help", "--bogus"} << R::Help << -1 << false << usage;
        QTest::newRow("a mistake before --help") << QStringList {"--bogus", "--help"} << R::Mistake << -1 << false
                                                 << QStringLiteral("farrowind: unknown option '--bogus'");
        // The program's own options need both dashes, although Qt's are let through with one or
        // two.
        QTest::newRow("one dash too few") << QStringList {"-windowed"} << R::Mistake << -1 << false
                                          << QStringLiteral("farrowind: unknown option '-windowed'");
        QTest::newRow("a word") << QStringList {"Machine.ini"} << R::Mistake << -1 << false
                                << QStringLiteral("farrowind: unexpected argument 'Machine.ini'");
        // The value must be taken together with its option; read by itself, "offscreen" would be
        // an unexpected argument like the word above.
        QTest::newRow("Qt's -platform and its value")
            << QStringList {"-platform", "offscreen", "--windowed"} << R::Play << 0 << true << QString();
        QTest::newRow("Qt's --display and its value")
            << QStringList {"--display", ":3"} << R::Play << -1 << true << QString();
        // Three shapes of Qt option: one with a separate value, one with none and one with its
        // value after an equals sign. None of them names a display.
        QTest::newRow("a session manager's restart")
            << QStringList {"-session", "10d4e2", "-reverse", "-style=fusion"} << R::Play << -1 << false << QString();
        QTest::newRow("--fullscreen takes no value") << QStringList {"--fullscreen", "--bogus"} << R::Mistake << 1
                                                     << false << QStringLiteral("farrowind: unknown option '--bogus'");
    }
    void readsTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(int, fullScreen);
        QFETCH(bool, namesDisplay);
        QFETCH(QString, firstLine);
        const CommandLine line(arguments);
        QCOMPARE(line.request(), request);
        // An expected -1 means no choice was made, so the value is read only when one is expected;
        // 1 then stands for true and 0 for false.
        QCOMPARE(line.fullScreen().has_value(), fullScreen >= 0);
        if (fullScreen >= 0)
            QCOMPARE(*line.fullScreen(), fullScreen == 1);
        QCOMPARE(line.namesDisplay(), namesDisplay);
        QCOMPARE(line.exitStatus(), request == CommandLine::Request::Mistake ? 2 : 0);
        // Nothing is loaded into this translator, so the answers are expected in English.
        const QTranslator english;
        const QString answer = line.answer(english);
        QCOMPARE(answer.section(u'\n', 0, 0), firstLine);
        // A mistake is one line, then the usage the help shows.
        if (request == CommandLine::Request::Mistake)
            QCOMPARE(answer.section(u'\n', 1), CommandLine::usage(english));
        // Play has nothing to print, but any text there is must end its last line.
        QVERIFY(answer.isEmpty() || answer.endsWith(u'\n'));
    }

    // From main()'s own arguments: the program's name is not an argument.
    void fromMainsArguments()
    {
        // The count of 2 covers the name and one option, not the closing null. Were the name read
        // as an argument, the request would be Mistake.
        const char *argv[] = {"farrowind", "--windowed", nullptr};
        const CommandLine line(2, argv);
        QCOMPARE(line.request(), CommandLine::Request::Play);
        // The choice must be present and false, which differs from no choice at all.
        QCOMPARE(line.fullScreen(), std::optional<bool>(false));
    }
};

// Makes no GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
