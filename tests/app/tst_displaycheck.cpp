// SPDX-License-Identifier: MIT
// The display made sure of before the application is made: when there is surely none, and
// Qt's messages held back while it starts and let out once it has.
#include "app/displaycheck.h"

#include <QTest>
#include <QTranslator>

namespace {
// Filled by hear() and shared by the whole test program, so a test that reads it clears it first.
QStringList heard;
// Stands in for Qt's message handler and keeps each message as "category: text". Plain qWarning()
// and qInfo() calls carry the category "default", so qWarning("first") is kept as "default:
// first".
void hear(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    heard.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + text);
}

// A null string removes the variable, while an empty but non-null one sets it to nothing.
// QString() and QString("") therefore give two different environments.
void setOrUnset(const char *name, const QString &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}
} // namespace

class TestDisplayCheck : public QObject
{
    Q_OBJECT

private slots:
    void surelyNoDisplay_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<bool>("namedOnCommandLine");
        QTest::addColumn<bool>("missing");
        const QString none;
        QTest::newRow("nothing") << none << none << none << false << true;
        // QString("") is empty but not null, so both display variables exist here without a value,
        // and that must count as no display just as unset ones do.
        QTest::newRow("set but empty") << none << QString("") << QString("") << false << true;
        QTest::newRow("X11") << none << QString(":0") << none << false << false;
        QTest::newRow("Wayland") << none << none << QString("wayland-0") << false << false;
        QTest::newRow("a platform chosen") << QString("offscreen") << none << none << false << false;
        QTest::newRow("-platform or -display") << none << none << none << true << false;
    }
    // Each row sets all three variables, so nothing is carried over from the row before. The
    // returned line must be empty exactly when a display may be there.
    void surelyNoDisplay()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(bool, namedOnCommandLine);
        QFETCH(bool, missing);
        setOrUnset("QT_QPA_PLATFORM", platform);
        setOrUnset("DISPLAY", display);
        setOrUnset("WAYLAND_DISPLAY", waylandDisplay);
        // No translation is loaded, so the expected texts are the English ones.
        const QTranslator english;
        const QString line = DisplayCheck::missingDisplay(english, namedOnCommandLine);
        QCOMPARE(line.isEmpty(), !missing);
        if (missing)
            QCOMPARE(line, QStringLiteral("farrowind: no display to show the game on (DISPLAY and WAYLAND_DISPLAY "
                                          "are not set)"));
        // The rows overwrite or remove this variable for the whole process, so it is set again
        // after each one.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    void messagesWhileStartingGoOutOnceStarted()
    {
        heard.clear();
        const QtMessageHandler before = qInstallMessageHandler(hear);
        const QTranslator english;
        {
            // Made after hear() is installed. What is logged from here must stay out of heard
            // until started(), then arrive there in its original order.
            DisplayCheck::PlatformStartGuard guard(english);
            qWarning("first");
            qInfo("second");
            QVERIFY(heard.isEmpty());
            guard.started();
            QCOMPARE(heard, QStringList({"default: first", "default: second"}));
            qWarning("after");
        }
        // Counted after the guard is gone: two held messages and the one logged after started(),
        // so its end neither repeats nor drops any.
        QCOMPARE(heard.size(), 3);
        QCOMPARE(heard.last(), QStringLiteral("default: after"));
        qInstallMessageHandler(before);
    }

    // The line names what failed: the plugin when it is missing or cannot start, the display
    // when the plugin could not reach one.
    void startFailureNamesWhatFailed_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("line");
        QTest::newRow("plugin missing")
            << QStringLiteral("Could not find the Qt platform plugin \"bogus\" in \"\"")
            << QStringLiteral("farrowind: the display platform plugin \"bogus\" is missing (Could not find the Qt "
                              "platform plugin \"bogus\" in \"\")");
        QTest::newRow("plugin cannot start")
            << QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.")
            << QStringLiteral("farrowind: the display platform plugin \"xcb\" cannot start (Could not load the Qt "
                              "platform plugin \"xcb\" in \"\" even though it was found.)");
        // This reason quotes no plugin, so the line speaks of the display instead; in all three
        // rows the reason follows in brackets.
        QTest::newRow("display gone")
            << QStringLiteral("could not connect to display :7")
            << QStringLiteral("farrowind: no display to show the game on (could not connect to display :7)");
    }
    void startFailureNamesWhatFailed()
    {
        QFETCH(QString, reason);
        QFETCH(QString, line);
        const QTranslator english;
        QCOMPARE(DisplayCheck::startFailureLine(english, reason), line);
    }
};

// Runs on a QCoreApplication, which loads no platform plugin, so the tests can change the display
// variables freely.
QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
