// SPDX-License-Identifier: MIT
// The player's preferences on the real INI file: defaults, what is written, damaged files.
#include "app/preferences.h"

#include "support/configfolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Runs the preferences on a real INI file in a test folder and pins down defaults, stored text and
// the handling of bad values. The folder is removed before each test, so a test that needs a file
// makes it through the setters or as raw text. Results are read back through a fresh object, which
// has to get them from the file.
class TestPreferences : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

    // Takes raw bytes so that a test can store what the setters would not write. The file closes
    // when the helper returns, so the text is complete before a caller reads it. A failed QVERIFY
    // leaves only this helper: the test is marked failed, but its caller runs on.
    void writeFile(const QByteArray &text)
    {
        // QFile does not create folders, and init() has just removed this one.
        QDir().mkpath(QFileInfo(Preferences::filePath()).path());
        QFile file(Preferences::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void init() { QDir(m_config.path()).removeRecursively(); }

    void filePathIsTheGamesOwn()
    {
        QCOMPARE(Preferences::filePath(), m_config.path() + QStringLiteral("/farrowind/Preferences.ini"));
    }

    void nothingStoredMeansFullScreenWithSound()
    {
        const Preferences p;
        QVERIFY(p.fullScreen());
        QVERIFY(!p.muted());
        QVERIFY(p.windowGeometry().isEmpty());
        // Reading the defaults must not create the file.
        QVERIFY(!QFile::exists(Preferences::filePath()));
    }

    void choicesSurviveARestart()
    {
        {
            // The scope ends this object before the file is read, as a restart would.
            Preferences p;
            p.setFullScreen(false);
            p.setMuted(true);
            p.setWindowGeometry(QRect(10, 20, 640, 480));
        }
        const QSettings ini(Preferences::filePath(), QSettings::IniFormat);
        // Compared as text, because toBool() would also accept 0 for false.
        QCOMPARE(ini.value(QStringLiteral("window/fullScreen")).toString(), QStringLiteral("false"));
        QCOMPARE(ini.value(QStringLiteral("window/width")).toInt(), 640);
        QCOMPARE(ini.value(QStringLiteral("sound/muted")).toString(), QStringLiteral("true"));
        const Preferences again;
        QVERIFY(!again.fullScreen());
        QVERIFY(again.muted());
        QCOMPARE(again.windowGeometry(), QRect(10, 20, 640, 480));
    }

    // The safer-play choices: shown and gentle by default, kept as chosen, and a value the
    // dialog does not offer read as its default.
    void saferPlayChoicesKept()
    {
        QCOMPARE(Preferences().saferPlay(), SaferPlaySettings());
        QCOMPARE(SaferPlaySettings().realityCheckMinutes, 60);
        QVERIFY(SaferPlaySettings().sessionLineShown);
        SaferPlaySettings chosen;
        chosen.gameLimit = 50;
        chosen.lossLimit = 2500;
        chosen.winLimit = 250;
        chosen.realityCheckMinutes = 15;
        chosen.sessionLineShown = false;
        chosen.quietSmallReturns = true;
        Preferences().setSaferPlay(chosen);
        QCOMPARE(
            QSettings(Preferences::filePath(), QSettings::IniFormat).value(QStringLiteral("safety/lossLimit")).toInt(),
            2500);
        QCOMPARE(Preferences().saferPlay(), chosen);

        // Four of the five values fall back: 12, "lots", 45 and "no" are not accepted, so only
        // winLimit=250 differs from a default SaferPlaySettings.
        writeFile("[safety]\ngameLimit=12\nlossLimit=lots\nwinLimit=250\nrealityCheckMinutes=45\nsessionLine=no\n");
        SaferPlaySettings read;
        read.winLimit = 250;
        QCOMPARE(Preferences().saferPlay(), read);
    }

    void damagedValuesKeepTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QRect>("geometry");
        // The geometry counts as a whole: y, width and height are numbers here, yet the bad x
        // alone gives an empty rectangle.
        QTest::newRow("words") << QByteArray(
            "[window]\nfullScreen=maybe\nx=a\ny=1\nwidth=2\nheight=3\n[sound]\nmuted=loud\n")
                               << true << false << QRect();
        // The setters store true and false, but 0 and 1 are understood as well.
        QTest::newRow("numbers as flags")
            << QByteArray("[window]\nfullScreen=0\n[sound]\nmuted=1\n") << false << true << QRect();
        QTest::newRow("no size") << QByteArray("[window]\nx=5\ny=5\nwidth=0\nheight=300\n") << true << false << QRect();
        QTest::newRow("partly there") << QByteArray("[window]\nx=5\ny=6\nwidth=300\n") << true << false << QRect();
        QTest::newRow("not an INI file") << QByteArray("\x00\xff\x10garbage[[[") << true << false << QRect();
    }
    void damagedValuesKeepTheDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, fullScreen);
        QFETCH(bool, muted);
        QFETCH(QRect, geometry);
        writeFile(file);
        const Preferences p;
        QCOMPARE(p.fullScreen(), fullScreen);
        QCOMPARE(p.muted(), muted);
        QCOMPARE(p.windowGeometry(), geometry);
    }

    void meterFilesAreNotTouched()
    {
        Preferences p;
        p.setMuted(true);
        // The object is still alive here, so the setter itself must already have put the file on
        // disk.
        const QStringList files = QDir(m_config.path() + QStringLiteral("/farrowind")).entryList(QDir::Files);
        QCOMPARE(files, QStringList {QStringLiteral("Preferences.ini")});
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
