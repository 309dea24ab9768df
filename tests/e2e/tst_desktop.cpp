// SPDX-License-Identifier: MIT
// The real program on an X display without a window manager: full screen and the window,
// a game started by a key (the in-process tests hold what each key does; tst_doubleupkilled
// plays the double-up by keys), muting, the preferences across a restart, and the window's
// close as QUIT.
#include "support/gamescreen.h"

#include <QSettings>

class TestDesktop : public QObject
{
    Q_OBJECT

    XSession m_x;
    // Not owned: it points at the static in initTestCase, which lives until the process ends.
    // mainScreenShown dereferences it unchecked, so it must be set first.
    const Artwork *m_art = nullptr;
    // Both the size of the X screen and the rectangle expected of a full-screen window, so "full
    // screen" is tested as window() == m_screen.
    const QRect m_screen {0, 0, 800, 600};

    // An empty rectangle is taken to mean that the window is not there yet; startGame waits on
    // that.
    QRect window() { return m_x.windowRect(QStringLiteral("Farrowind")); }
    QImage shot() { return m_x.screenshot(); }
    bool mainScreenShown()
    {
        return GameScreen::shows(*m_art, shot(), GameScreen::dollarPlate, QStringLiteral("dollar-plate"));
    }

    QString stored(const QString &file, const QString &key)
    {
        // A new QSettings for each read picks up what the other process has written by now. A
        // missing key gives an empty string.
        const QSettings ini(m_x.configDir() + QStringLiteral("/farrowind/") + file, QSettings::IniFormat);
        return ini.value(key).toString();
    }
    int gamesPlayed()
    {
        // A count not stored yet reads as 0, so before + 1 also holds for the very first game.
        return stored(QStringLiteral("Games.ini"), QStringLiteral("Farrowind/GamesPlayed")).trimmed().toInt();
    }

    // The speaker's corner of the stage, wherever the stage stands in the window.
    QRect speakerCorner(const QRect &stage)
    {
        // The smaller ratio keeps the whole 800 x 600 stage visible, and the space left over is
        // split evenly on both sides. A 1000 x 600 window gives min(1.25, 1.0) = 1, so the stage
        // starts at x = 100 and the corner is 35 x 35 at (100, 565).
        const double scale = std::min(stage.width() / 800.0, stage.height() / 600.0);
        const QPoint origin =
            stage.topLeft()
            + QPoint(qRound((stage.width() - 800 * scale) / 2), qRound((stage.height() - 600 * scale) / 2));
        return QRect(origin + QPoint(0, qRound(565 * scale)), QSize(qRound(35 * scale), qRound(35 * scale)));
    }

    // True once the window has a size, which can be before anything is drawn in it. Callers wait
    // for a picture before they judge the screen or send keys.
    bool startGame()
    {
        return m_x.startGame(QStringLiteral(FARROWIND_BIN))
               && XSession::waitFor([&] { return !window().isEmpty(); }, 20000);
    }

    bool quitByKey()
    {
        m_x.key(QStringLiteral("ctrl+q"));
        // A crash or a non-zero code counts as failure too, not just a program that keeps running.
        return m_x.game().waitForFinished(10000) && m_x.game().exitStatus() == QProcess::NormalExit
               && m_x.game().exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        static const Artwork art;
        m_art = &art;
        QVERIFY(m_x.start(m_screen.size()));
        QVERIFY(startGame());
        // The window may exist before its first picture, hence a second wait before the size is
        // compared.
        QVERIFY(XSession::waitFor([&] { return mainScreenShown(); }, 20000));
        QCOMPARE(window(), m_screen);
    }

    void f11SwitchesBetweenAWindowAndTheWholeScreen()
    {
        m_x.key(QStringLiteral("F11"));
        QVERIFY(XSession::waitFor([&] { return window() != m_screen; }, 5000));
        const QRect w = window();
        // Smaller in both directions and wholly on the screen: a window partly outside would hide
        // places that the tests click or read.
        QVERIFY2(w.width() < 800 && w.height() < 600 && m_screen.contains(w),
                 qPrintable(QStringLiteral("%1x%2").arg(w.width()).arg(w.height())));
        // Read without waiting: the choice must be in the file by the time the window has changed,
        // not only at exit.
        QCOMPARE(stored(QStringLiteral("Preferences.ini"), QStringLiteral("window/fullScreen")),
                 QStringLiteral("false"));
        m_x.key(QStringLiteral("F11"));
        QVERIFY(XSession::waitFor([&] { return window() == m_screen; }, 5000));
        // Back to full screen, because the next tests use places computed from m_screen.
        QVERIFY(XSession::waitFor([&] { return mainScreenShown(); }, 5000));
    }

    void spacePlaysAGame()
    {
        QVERIFY(GameScreen::addThousandCredits(m_x));
        // The exact 1000 holds only because no earlier test added credits.
        QCOMPARE(stored(QStringLiteral("Ostravel.ini"), QStringLiteral("meters/CredIn")), QStringLiteral("1000"));
        const int before = gamesPlayed();
        m_x.key(QStringLiteral("space"));
        QVERIFY(XSession::waitFor([&] { return gamesPlayed() == before + 1; }, 5000));
        // Long enough for a second game to show up in the count: one key press must start one game
        // and no more.
        QThread::msleep(3000);
        QCOMPARE(gamesPlayed(), before + 1);
    }

    // Safer play, opened from the Player Menu and closed, gives the keyboard back to the menu:
    // A then starts no game under it, and Esc closes the menu rather than leaving full screen.
    void keysStayWithTheMenuAfterAWindowItOpened()
    {
        const auto focused = [&] {
            return m_x.xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}).trimmed();
        };
        const int before = gamesPlayed();
        m_x.key(QStringLiteral("p"));
        QVERIFY(XSession::waitFor([&] { return focused().startsWith(QLatin1String("Player Menu")); }, 10000));
        m_x.key(QStringLiteral("alt+s"));
        QVERIFY(XSession::waitFor([&] { return focused().startsWith(QLatin1String("Safer play")); }, 10000));
        m_x.key(QStringLiteral("Escape"));
        QVERIFY(XSession::waitFor([&] { return m_x.windowRect(QStringLiteral("Safer play")).isEmpty(); }, 10000));
        QVERIFY(XSession::waitFor([&] { return focused().startsWith(QLatin1String("Player Menu")); }, 5000));
        m_x.key(QStringLiteral("a"));
        QThread::msleep(2000);
        QCOMPARE(gamesPlayed(), before);
        QVERIFY(focused().startsWith(QLatin1String("Player Menu")));
        m_x.key(QStringLiteral("Escape"));
        QVERIFY(XSession::waitFor([&] { return m_x.windowRect(QStringLiteral("Player Menu")).isEmpty(); }, 10000));
        QCOMPARE(window(), m_screen);
        QCOMPARE(gamesPlayed(), before);
    }

    void mKeyAndTheSpeakerMute()
    {
        // No red at all is the unmuted state. The muted checks ask for more than a few red pixels,
        // not an exact number, since the cross is scaled with the stage.
        QCOMPARE(GameScreen::redPixels(shot(), speakerCorner(m_screen)), 0);
        m_x.key(QStringLiteral("m"));
        QVERIFY(XSession::waitFor([&] { return GameScreen::redPixels(shot(), speakerCorner(m_screen)) > 10; }, 5000));
        QCOMPARE(stored(QStringLiteral("Preferences.ini"), QStringLiteral("sound/muted")), QStringLiteral("true"));
        // The corner's centre is (17, 582), so the click lands on (17, 584).
        m_x.click(speakerCorner(m_screen).center() + QPoint(0, 2));
        QVERIFY(XSession::waitFor([&] { return GameScreen::redPixels(shot(), speakerCorner(m_screen)) == 0; }, 5000));
        QCOMPARE(stored(QStringLiteral("Preferences.ini"), QStringLiteral("sound/muted")), QStringLiteral("false"));
        // Muted again on purpose: the restart test looks for the cross after the program has
        // started anew.
        m_x.key(QStringLiteral("m"));
        QVERIFY(XSession::waitFor([&] { return GameScreen::redPixels(shot(), speakerCorner(m_screen)) > 10; }, 5000));
    }

    void preferencesSurviveARestart()
    {
        m_x.key(QStringLiteral("F11"));
        QVERIFY(XSession::waitFor([&] { return window() != m_screen; }, 5000));
        const QRect w = window();
        QVERIFY(quitByKey());
        QVERIFY(startGame());
        // Position and size must both match, not just the windowed mode.
        QVERIFY(XSession::waitFor([&] { return window() == w; }, 5000));
        // Still muted: the cross on the speaker, at the window's scale.
        QVERIFY(XSession::waitFor([&] { return GameScreen::redPixels(shot(), speakerCorner(w)) > 5; }, 10000));
    }

    void closingTheWindowQuits()
    {
        QVERIFY(m_x.closeWindow(QStringLiteral("Farrowind")));
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(m_x.game().exitCode(), 0);
    }

    // Never cut half-way: a close during a game ends the program only once the game has ended.
    void closingDuringAGameFinishesItFirst()
    {
        QVERIFY(startGame());
        // The program starts windowed and muted here, as the earlier tests left it. The red cross
        // shows that the stage is drawn, so the next key finds a program that is ready.
        QVERIFY(XSession::waitFor([&] { return GameScreen::redPixels(shot(), speakerCorner(window())) > 5; }, 10000));
        m_x.key(QStringLiteral("F11")); // the whole screen, where the menu's places are known
        QVERIFY(XSession::waitFor([&] { return window() == m_screen && mainScreenShown(); }, 10000));
        QVERIFY(GameScreen::addThousandCredits(m_x));
        const int before = gamesPlayed();
        m_x.key(QStringLiteral("space"));
        // The count rises when a game starts, not when it ends, so the close request below falls
        // inside the game.
        QVERIFY(XSession::waitFor([&] { return gamesPlayed() == before + 1; }, 5000));
        QVERIFY(m_x.closeWindow(QStringLiteral("Farrowind")));
        QVERIFY(!m_x.game().waitForFinished(1000)); // the reels still turn
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(m_x.game().exitCode(), 0);
        // The close must neither drop the running game from the count nor let another one begin.
        QCOMPARE(gamesPlayed(), before + 1);
    }

    void cleanupTestCase() { m_x.stop(); }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
