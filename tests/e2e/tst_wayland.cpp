// SPDX-License-Identifier: MIT
// The real program as a native Wayland client: Weston's headless back end (with --debug for
// its screenshooter) in a runtime folder of the test's own, no X display in the game's
// environment, the platform the game reports, and a screenshot whose fixed parts match the
// same screen under Xvfb. Weston's headless back end gives a client no way to send keys or
// clicks, so F11 and a game played are left to the X tests.
#include "support/gamescreen.h"

#include <QDirIterator>

class TestWayland : public QObject
{
    Q_OBJECT

    static constexpr QSize Screen {800, 600};
    static inline const QString Socket = QStringLiteral("farrowind-test-wayland");

    QTemporaryDir m_home;
    QProcess m_weston;
    QProcess m_game;
    const Artwork *m_art = nullptr;

    QString runtimeDir() const { return m_home.path() + QStringLiteral("/run"); }

    QProcessEnvironment westonEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("HOME"), m_home.path());
        return env;
    }

    // Weston's own screenshooter writes wayland-screenshot-*.png into its working folder.
    QImage screenshot()
    {
        QTemporaryDir folder;
        QProcess shooter;
        QProcessEnvironment env = westonEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        shooter.setProcessEnvironment(env);
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000)) {
            shooter.kill();
            shooter.waitForFinished();
            return {};
        }
        QDirIterator it(folder.path(), {QStringLiteral("wayland-screenshot-*.png")});
        return it.hasNext() ? QImage(it.next()).convertToFormat(QImage::Format_RGB32) : QImage();
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"weston", "weston-screenshooter"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing (Debian: weston)").arg(tool)));
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        static const Artwork art;
        m_art = &art;
        QVERIFY(QDir().mkpath(runtimeDir()));
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_weston.setProcessEnvironment(westonEnvironment());
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--socket=") + Socket, QStringLiteral("--width=%1").arg(Screen.width()),
                        QStringLiteral("--height=%1").arg(Screen.height()), QStringLiteral("--idle-time=0"),
                        QStringLiteral("--debug")});
        QVERIFY2(m_weston.waitForStarted(5000), qPrintable(m_weston.errorString()));
        const bool ready = XSession::waitFor(
            [&] { return QFile::exists(runtimeDir() + u'/' + Socket) && !screenshot().isNull(); }, 20000);
        QVERIFY2(ready, m_weston.readAll().right(3000).constData());
    }

    void startsAsANativeWaylandClient()
    {
        QProcessEnvironment env = westonEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("farrowind.window.info=true"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtimeDir() + QStringLiteral("/none"));
        m_game.setProcessEnvironment(env);
        m_game.setProcessChannelMode(QProcess::MergedChannels);
        m_game.start(QStringLiteral(FARROWIND_BIN), {});
        QVERIFY(m_game.waitForStarted(10000));
        QByteArray said;
        QVERIFY2(XSession::waitFor(
                     [&] {
                         m_game.waitForReadyRead(100);
                         said += m_game.readAll();
                         return said.contains("display platform:");
                     },
                     20000),
                 said.constData());
        QVERIFY2(said.contains("display platform: \"wayland\""), said.constData());
    }

    // The whole output shows the game; its fixed parts are the same pixels as under X11.
    void fillsTheOutputAsUnderX11()
    {
        QImage wayland;
        QVERIFY(XSession::waitFor(
            [&] {
                wayland = screenshot();
                return GameScreen::shows(*m_art, wayland, GameScreen::dollarPlate, QStringLiteral("dollar-plate"));
            },
            20000));
        QCOMPARE(wayland.size(), Screen);

        XSession x;
        QVERIFY(x.start(Screen));
        QVERIFY(x.startGame(QStringLiteral(FARROWIND_BIN)));
        QImage x11;
        QVERIFY(XSession::waitFor(
            [&] {
                x11 = x.screenshot().convertToFormat(QImage::Format_RGB32);
                return GameScreen::shows(*m_art, x11, GameScreen::dollarPlate, QStringLiteral("dollar-plate"));
            },
            20000));
        QCOMPARE(x11.size(), Screen);
        // Above and below the reels nothing depends on the random stops.
        for (const QRect band : {QRect(0, 0, 800, 100), QRect(0, 500, 800, 100)})
            QVERIFY2(GameScreen::samePixels(wayland.copy(band), x11.copy(band)),
                     qPrintable(QStringLiteral("band at y %1 differs").arg(band.top())));
        x.stop();
    }

    void endsOnSigterm()
    {
        m_game.terminate();
        QVERIFY(m_game.waitForFinished(10000));
        QCOMPARE(m_game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_game.exitCode(), 0);
    }

    void cleanupTestCase()
    {
        for (QProcess *p : {&m_game, &m_weston})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
    }
};

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
