// SPDX-License-Identifier: MIT
// The real program as a native Wayland client: Weston's headless back end (with --debug for
// its screenshooter) in a runtime folder of the test's own, no X display in the game's
// environment, the platform the game reports, and a screenshot whose fixed parts match the
// same screen under Xvfb. Weston's headless back end gives a client no way to send keys or
// clicks, so F11 and a game played are left to the X tests; the Player Menu is opened through
// the accessibility bus, as a screen reader opens it, and found where the layout puts it.
#include "support/gamescreen.h"

#include <QDirIterator>

#include <cmath>

class TestWayland : public QObject
{
    Q_OBJECT

    static constexpr QSize Screen {800, 600};
    static inline const QString Socket = QStringLiteral("farrowind-test-wayland");
    // A larger output, where the stage is drawn at 1.2 with bars at the sides.
    static constexpr QSize LargeScreen {1280, 720};
    static inline const QString LargeSocket = QStringLiteral("farrowind-test-wayland-large");

    QTemporaryDir m_home;
    QProcess m_weston;
    QProcess m_game;
    QProcess m_largeWeston;
    QProcess m_largeGame;
    QProcess m_sessionBus;
    QProcess m_accessibilityBus;
    QString m_busAddress;
    const Artwork *m_art = nullptr;
    // The ground of the game's windows (their dark look), and the frame drawn round one on
    // the stage.
    static constexpr QRgb WindowGround = 0xff303030;
    static constexpr QRgb WindowFrame = 0xff808080;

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
    QImage screenshot(const QString &socket = Socket)
    {
        QTemporaryDir folder;
        QProcess shooter;
        QProcessEnvironment env = westonEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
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
        startWeston(m_weston, Socket, Screen);
    }

private:
    void startWeston(QProcess &weston, const QString &socket, QSize size)
    {
        weston.setProcessEnvironment(westonEnvironment());
        weston.setProcessChannelMode(QProcess::MergedChannels);
        weston.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                      QStringLiteral("--socket=") + socket, QStringLiteral("--width=%1").arg(size.width()),
                      QStringLiteral("--height=%1").arg(size.height()), QStringLiteral("--idle-time=0"),
                      QStringLiteral("--debug")});
        QVERIFY2(weston.waitForStarted(5000), qPrintable(weston.errorString()));
        const bool ready = XSession::waitFor(
            [&] { return QFile::exists(runtimeDir() + u'/' + socket) && !screenshot(socket).isNull(); }, 20000);
        QVERIFY2(ready, weston.readAll().right(3000).constData());
    }

    QProcessEnvironment gameEnvironment(const QString &socket, const QString &config) const
    {
        QProcessEnvironment env = westonEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + u'/' + config);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + u'/' + config + QStringLiteral("/cache"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("farrowind.window.info=true"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtimeDir() + QStringLiteral("/none"));
        if (!m_busAddress.isEmpty()) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
            // The test's reader is not registered as one, so Qt's bridge is told to stay on.
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        }
        return env;
    }

    // A D-Bus session of the test's own, and the accessibility bus started on it.
    void startBuses()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QFAIL("dbus-daemon is missing (Debian: dbus-daemon)");
        if (!QFile::exists(QStringLiteral(FARROWIND_ATSPI_LAUNCHER)))
            QFAIL("at-spi-bus-launcher is missing (Debian: at-spi2-core)");
        QProcess check;
        check.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        if (!check.waitForFinished(20000) || check.exitCode() != 0)
            QFAIL("the AT-SPI bindings for Python are missing (Debian: python3-pyatspi)");
        m_sessionBus.setProcessEnvironment(westonEnvironment());
        m_sessionBus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                           QStringLiteral("--print-address=1")});
        QVERIFY2(m_sessionBus.waitForStarted(5000) && m_sessionBus.waitForReadyRead(10000),
                 "the D-Bus session did not start");
        m_busAddress = QString::fromUtf8(m_sessionBus.readLine()).trimmed();
        QVERIFY2(!m_busAddress.isEmpty(), "the D-Bus session gave no address");
        m_accessibilityBus.setProcessEnvironment(gameEnvironment(LargeSocket, QStringLiteral("large")));
        m_accessibilityBus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_accessibilityBus.start(QStringLiteral(FARROWIND_ATSPI_LAUNCHER), {QStringLiteral("--launch-immediately")});
        QVERIFY2(m_accessibilityBus.waitForStarted(5000), "the accessibility bus did not start");
    }

    // Runs the screen reader's stand-in on the test's buses; its output, or none on failure.
    std::optional<QString> reader(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(gameEnvironment(LargeSocket, QStringLiteral("large")));
        p.start(QStringLiteral("/usr/bin/python3"), QStringList {QStringLiteral(FARROWIND_ATSPI_CLIENT)} + args);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void startsAsANativeWaylandClient()
    {
        m_game.setProcessEnvironment(gameEnvironment(Socket, QStringLiteral("config")));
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

    // The game draws in memory: with its window on the screen it has loaded no OpenGL driver
    // (Mesa's EGL, its DRI driver, LLVM) whatever Qt's Wayland plugin would offer.
    void loadsNoOpenGlDriver()
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_game.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6WaylandClient"));
        for (const char *driver : {"libEGL_mesa", "/dri/", "libLLVM"})
            QVERIFY2(!mapped.contains(driver), driver);
    }

    void endsOnSigterm()
    {
        m_game.terminate();
        QVERIFY(m_game.waitForFinished(10000));
        QCOMPARE(m_game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_game.exitCode(), 0);
    }

    // Opened as a screen reader opens it, the Player Menu stands where the layout puts it: its
    // logical size at the stage's scale, centred on the stage, over the game.
    void showsThePlayerMenuWhereTheLayoutPutsIt()
    {
        startWeston(m_largeWeston, LargeSocket, LargeScreen);
        if (QTest::currentTestFailed())
            return;
        startBuses();
        if (QTest::currentTestFailed())
            return;
        m_largeGame.setProcessEnvironment(gameEnvironment(LargeSocket, QStringLiteral("large")));
        m_largeGame.setProcessChannelMode(QProcess::ForwardedChannels);
        m_largeGame.start(QStringLiteral(FARROWIND_BIN), {});
        QVERIFY(m_largeGame.waitForStarted(10000));
        // Pressed as a screen reader presses it, once the game is on the bus.
        QVERIFY2(XSession::waitFor(
                     [&] {
                         return reader({QStringLiteral("extents"), QStringLiteral("Player Menu"),
                                        QStringLiteral("push button")})
                             .has_value();
                     },
                     30000),
                 "the Player Menu button never reached the accessibility bus");
        QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Player Menu")}));

        // The logical menu is 252 x 224, centred on the 800 x 600 stage.
        const qreal scale = std::min(LargeScreen.width() / 800.0, LargeScreen.height() / 600.0);
        const QSizeF size = QSizeF(252, 224) * scale;
        const QRectF expected(QPointF(LargeScreen.width() - size.width(), LargeScreen.height() - size.height()) / 2,
                              size);
        const auto near = [&](const QRect &seen, int frame) {
            const QRectF inner = expected.adjusted(frame, frame, -frame, -frame);
            return std::abs(seen.left() - inner.left()) <= 2 && std::abs(seen.top() - inner.top()) <= 2
                   && std::abs(seen.right() + 1 - inner.right()) <= 2
                   && std::abs(seen.bottom() + 1 - inner.bottom()) <= 2;
        };
        QRect told;
        QVERIFY2(XSession::waitFor(
                     [&] {
                         const QStringList box = reader({QStringLiteral("extents"), QStringLiteral("Player Menu"),
                                                         QStringLiteral("dialog")})
                                                     .value_or(QString())
                                                     .split(u' ', Qt::SkipEmptyParts);
                         if (box.size() == 4)
                             told = QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
                         return box.size() == 4;
                     },
                     20000),
                 "the Player Menu never opened");
        QVERIFY2(near(told, 0), qPrintable(QStringLiteral("the screen reader is told %1,%2 %3x%4")
                                               .arg(told.x())
                                               .arg(told.y())
                                               .arg(told.width())
                                               .arg(told.height())));

        // On the screen: the menu's one-pixel frame stands where it is told, around its ground.
        const auto edgeAt = [](const QImage &shot, QPoint from, QPoint step, int length) {
            int framed = 0;
            for (int i = 0; i < length; ++i)
                framed += shot.pixel(from + step * i) == WindowFrame;
            return framed >= length * 9 / 10;
        };
        const auto framedAt = [&](const QImage &shot, const QRect &r) {
            return edgeAt(shot, r.topLeft() + QPoint(3, 0), {1, 0}, r.width() - 6)
                   && edgeAt(shot, r.bottomLeft() + QPoint(3, 0), {1, 0}, r.width() - 6)
                   && edgeAt(shot, r.topLeft() + QPoint(0, 3), {0, 1}, r.height() - 6)
                   && edgeAt(shot, r.topRight() + QPoint(0, 3), {0, 1}, r.height() - 6)
                   && shot.pixel(r.topLeft() + QPoint(4, 4)) == WindowGround;
        };
        QImage shot;
        const bool drawn = XSession::waitFor(
            [&] {
                shot = screenshot(LargeSocket);
                return shot.size() == LargeScreen && framedAt(shot, told);
            },
            10000);
        if (!drawn)
            shot.save(QDir::temp().filePath(QStringLiteral("farrowind-wayland-menu.png")));
        QVERIFY2(drawn, "no frame of the menu where the screen reader is told it stands");
    }

    void cleanupTestCase()
    {
        for (QProcess *p : {&m_game, &m_weston, &m_largeGame, &m_largeWeston, &m_accessibilityBus, &m_sessionBus})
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
