// SPDX-License-Identifier: MIT
// The real program as a screen reader sees it: on a private D-Bus session with the desktop's
// accessibility bus, a small AT-SPI client reads the game's accessible tree, finds every
// control of the main screen and the double-up by role and name, plays through their actions
// alone and reads the figures back.
#include "support/xsession.h"

#include <QSettings>

#include <optional>

namespace {
// One object of the accessible tree, as the client prints it.
struct Node
{
    // Filled in field order by tree(), which builds each Node from one line of the client's
    // output, so the order of these members must match the order of the fields there.
    int depth = 0;
    QString role;
    QString name;
    // One word per state. The tests look for "showing", "focusable" and "checked"; an object with
    // no states holds a single empty string, which matches none of them.
    QStringList states;
    QString value;
};
} // namespace

// Plays the game through the accessible tree and checks each step against the settings files the
// game writes. initTestCase brings up the X session and the two buses once, and both tests share
// them. The bus address travels in m_x's environment, so startBuses() has to run before a game or
// the client is started. Actions return before the game has finished with them, so the tests poll
// for their effect.
class TestScreenReader : public QObject
{
    Q_OBJECT

    XSession m_x;
    // Both buses are members because they have to outlive a single test; cleanupTestCase ends
    // them.
    QProcess m_sessionBus;
    QProcess m_accessibilityBus;
    QString m_python;

    QString file(const QString &name) const { return m_x.configDir() + QStringLiteral("/farrowind/") + name; }
    QVariant machine(const QString &key) const
    {
        // The settings object is made anew on each call, so a polling caller sees what the game
        // has written since. A missing key gives an invalid value, which toLongLong() turns into
        // 0.
        return QSettings(file(QStringLiteral("Machine.ini")), QSettings::IniFormat).value(key);
    }
    bool inFlight(const QString &section) const
    {
        // A section counts as in flight as long as Machine.ini has a top-level group of that name
        // with a key in it. After a game the tests wait for "game" to disappear before they read
        // its win.
        return QSettings(file(QStringLiteral("Machine.ini")), QSettings::IniFormat).childGroups().contains(section);
    }
    int gamesPlayed() const
    {
        // A missing file, a missing key or text that is no number gives 0. Callers compare with a
        // count taken earlier, so the starting figure does not matter.
        return QSettings(file(QStringLiteral("Games.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Farrowind/GamesPlayed"))
            .toString()
            .trimmed()
            .toInt();
    }

    // Runs the client with these arguments on the game's buses; its output, or none on failure.
    // A game still starting is not on the bus yet: the tree is asked for quietly.
    std::optional<QString> client(const QStringList &args, bool quiet = false)
    {
        QProcess p;
        p.setProcessEnvironment(m_x.environment());
        // Errors stay out of standard output, because callers parse that line by line or as a
        // number.
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(m_python, QStringList {QStringLiteral(FARROWIND_ATSPI_CLIENT)} + args);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            if (!quiet)
                qWarning() << "client" << args << "failed:" << p.readAllStandardError();
            // No value means the client failed; an empty string means it succeeded and printed
            // nothing. press() relies on the difference.
            return std::nullopt;
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Each object is one line of five fields parted by tabs: depth, role, name, states, value. "2,
    // push button, Quit, showing and focusable, nothing" becomes a Node of depth 2 with two states
    // and an empty value. When the client fails the list is empty, so a caller that polls simply
    // tries again.
    QList<Node> tree()
    {
        QList<Node> nodes;
        for (const QString &line :
             client({QStringLiteral("tree")}, true).value_or(QString()).split(u'\n', Qt::SkipEmptyParts)) {
            // Empty fields are kept here, unlike the empty lines above; without them an object
            // with no name or value would come out short and be dropped.
            const QStringList f = line.split(u'\t');
            // A line with any other number of fields is left out, such as one whose name itself
            // holds a tab and so splits into six.
            if (f.size() == 5)
                nodes.append({f[0].toInt(), f[1], f[2], f[3].split(u','), f[4]});
        }
        return nodes;
    }

    // The first object of this role and name that is on the screen.
    static std::optional<Node> find(const QList<Node> &nodes, const QString &role, const QString &name)
    {
        // A hidden object of the same role and name is passed over and the search goes on. The
        // match is returned as a copy, so callers may search a temporary list, as in find(tree(),
        // ...).
        for (const Node &n : nodes)
            if (n.role == role && n.name == name && n.states.contains(QStringLiteral("showing")))
                return n;
        return std::nullopt;
    }

    // True means that the client ended with exit code 0, not that the game has already acted on
    // the press. Callers wait for the effect themselves.
    bool press(const QString &name, const QString &window = QString())
    {
        QStringList args {QStringLiteral("press"), name};
        if (!window.isEmpty())
            args << window;
        return client(args).has_value();
    }

    // The figure's number as the accessibility bus reads it.
    qint64 value(const QString &name)
    {
        // Read as a floating-point number first, because "1000.0" would give 0 if parsed directly
        // as an integer. A failed call gives 0 too, with a warning in the log.
        return qint64(client({QStringLiteral("value"), name}).value_or(QString()).trimmed().toDouble());
    }

    // Every control of a screen is there, by role and name, and can be pressed.
    void expectControls(const QList<Node> &nodes, const QList<std::pair<QString, QString>> &controls)
    {
        for (const auto &[role, name] : controls) {
            // A failed QVERIFY2 leaves only this helper. The test is marked as failed, but the
            // calling function carries on with its next line.
            const std::optional<Node> n = find(nodes, role, name);
            QVERIFY2(n, qPrintable(QStringLiteral("no %1 \"%2\" on the screen").arg(role, name)));
            QVERIFY2(n->states.contains(QStringLiteral("focusable")), qPrintable(name));
        }
    }

    bool startBuses()
    {
        // A D-Bus session of the test's own, and the accessibility bus started on it.
        m_sessionBus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                           QStringLiteral("--print-address=1")});
        // The daemon prints its address on standard output once it has one, so the wait for data
        // is also the wait for the bus.
        if (!m_sessionBus.waitForStarted(5000) || !m_sessionBus.waitForReadyRead(10000))
            return false;
        const QString address = QString::fromUtf8(m_sessionBus.readLine()).trimmed();
        if (address.isEmpty())
            return false;
        m_x.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        // Qt's bridge asks the bus whether a reader runs; the test's own reader is not
        // registered as one, so the bridge is told to stay on.
        m_x.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        // Taken only after the address has been set above; an earlier copy would lack it, and the
        // launcher would not be sent to the private session.
        m_accessibilityBus.setProcessEnvironment(m_x.environment());
        m_accessibilityBus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_accessibilityBus.start(QStringLiteral(FARROWIND_ATSPI_LAUNCHER), {QStringLiteral("--launch-immediately")});
        // This only shows that the launcher process runs. The bus may need longer, which the first
        // poll for the game's controls allows for.
        return m_accessibilityBus.waitForStarted(5000);
    }

private slots:
    void initTestCase()
    {
        // Whatever is missing fails the run by name instead of skipping it. After a failure here
        // Qt Test runs none of the test functions.
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QFAIL("dbus-daemon is missing (Debian: dbus-daemon)");
        if (!QFile::exists(QStringLiteral(FARROWIND_ATSPI_LAUNCHER)))
            QFAIL("at-spi-bus-launcher is missing (Debian: at-spi2-core)");
        // The system's Python, which has the AT-SPI bindings, rather than one on the PATH.
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (m_python.isEmpty())
            QFAIL("/usr/bin/python3 is missing");
        QProcess check;
        // The import is tried with the same interpreter that client() runs later, so bindings
        // installed for another Python do not count.
        check.start(m_python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        if (!check.waitForFinished(30000) || check.exitCode() != 0)
            QFAIL("the AT-SPI bindings for Python are missing (Debian: python3-pyatspi)");
        QVERIFY(m_x.start(QSize(800, 600)));
        QVERIFY2(startBuses(), "the D-Bus session or the accessibility bus did not start");
    }

    void playedThroughTheAccessibilityBus()
    {
        QVERIFY(m_x.startGame(QStringLiteral(FARROWIND_BIN)));
        QList<Node> nodes;
        QVERIFY2(
            XSession::waitFor(
                [&] {
                    // The snapshot is kept outside the lambda, so the checks that follow look at
                    // the very tree in which the bet button appeared.
                    nodes = tree();
                    return find(nodes, QStringLiteral("push button"), QStringLiteral("Bet 1 per line")).has_value();
                },
                30000),
            "the game's controls never reached the accessibility bus");
        QVERIFY(find(nodes, QStringLiteral("frame"), QStringLiteral("Farrowind")));

        const QString button = QStringLiteral("push button");
        const QString radio = QStringLiteral("radio button");
        const QString check = QStringLiteral("check box");
        QList<std::pair<QString, QString>> mainControls {
            {check, QStringLiteral("Auto play")},    {button, QStringLiteral("Player Menu")},
            {button, QStringLiteral("Scorecard")},   {button, QStringLiteral("Quit")},
            {check, QStringLiteral("Sound")},        {radio, QStringLiteral("Play 1 line")},
            {radio, QStringLiteral("Play 3 lines")}, {radio, QStringLiteral("Play 5 lines")},
            {radio, QStringLiteral("Play 7 lines")}, {radio, QStringLiteral("Play 10 lines")},
        };
        for (int bet : {1, 2, 5, 10, 20})
            mainControls.append({button, QStringLiteral("Bet %1 per line").arg(bet)});
        expectControls(nodes, mainControls);
        for (const QString &figure : {QStringLiteral("Credits"), QStringLiteral("Bet"), QStringLiteral("Won")})
            QVERIFY2(find(nodes, QStringLiteral("label"), figure), qPrintable(figure));
        // DOUBLE UP is there before a win offers it, but not on the screen.
        bool doubleUpListed = false;
        // find() cannot be used here, since it passes over objects that are not showing. This loop
        // proves that the button is in the tree, and the find() after it that it is hidden.
        for (const Node &n : nodes)
            doubleUpListed |= n.role == button && n.name == QLatin1String("Double up");
        QVERIFY(doubleUpListed);
        QVERIFY(!find(nodes, button, QStringLiteral("Double up")));

        // Credits through the Player Menu's own buttons.
        QCOMPARE(value(QStringLiteral("Credits")), 0);
        QVERIFY(press(QStringLiteral("Player Menu")));
        QVERIFY(
            XSession::waitFor([&] { return find(tree(), button, QStringLiteral("Add Credits")).has_value(); }, 10000));
        QVERIFY(press(QStringLiteral("Add Credits")));
        // The balance in the file is checked before the menu is closed, and the figure on the main
        // screen only afterwards.
        QVERIFY(
            XSession::waitFor([&] { return machine(QStringLiteral("machine/Balance")).toLongLong() == 1000; }, 10000));
        QVERIFY(press(QStringLiteral("Exit"), QStringLiteral("Player Menu")));
        QVERIFY(XSession::waitFor([&] { return !find(tree(), button, QStringLiteral("Add Credits")); }, 10000));
        QVERIFY(XSession::waitFor([&] { return value(QStringLiteral("Credits")) == 1000; }, 10000));

        // One game by the bet button's action; the screen reader hears its result once.
        const int games = gamesPlayed();
        // The bet is made by the listening call itself, with no separate press before it, so the
        // result cannot be announced before anyone listens.
        const std::optional<QString> heard =
            client({QStringLiteral("listen"), QStringLiteral("6"), QStringLiteral("Bet 1 per line")});
        QVERIFY(heard);
        QVERIFY(XSession::waitFor([&] { return gamesPlayed() == games + 1; }, 10000));
        QVERIFY(XSession::waitFor([&] { return !inFlight(QStringLiteral("game")); }, 10000));
        const QStringList said = heard->split(u'\n', Qt::SkipEmptyParts);
        // Each announcement is a line of its own, so a result spoken twice would give 2 here and
        // fail.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0] == QLatin1String("No win") || said[0].startsWith(QLatin1String("Won ")), qPrintable(said[0]));
        QVERIFY(XSession::waitFor(
            [&] { return value(QStringLiteral("Credits")) == machine(QStringLiteral("machine/Balance")).toLongLong(); },
            10000));

        // Ten lines until a game wins, then the double-up by its actions.
        QVERIFY(press(QStringLiteral("Play 10 lines")));
        // The choice has to be in effect before the first bet, or that game could still be played
        // with the earlier number of lines.
        QVERIFY(XSession::waitFor(
            [&] {
                const auto n = find(tree(), radio, QStringLiteral("Play 10 lines"));
                return n && n->states.contains(QStringLiteral("checked"));
            },
            5000));
        // The single game above may have won already, and then the loop is skipped. Otherwise up
        // to 30 games follow at 10 lines times 1, at most 300 credits, which the 1000 added above
        // cover even after the first game.
        bool won = machine(QStringLiteral("machine/UncollectedWin")).toLongLong() > 0;
        for (int attempt = 0; attempt < 30 && !won; ++attempt) {
            const int before = gamesPlayed();
            QVERIFY(press(QStringLiteral("Bet 1 per line")));
            // Both waits come before the win is read: the count shows that this game was played,
            // and the missing "game" section that it is over. Reading sooner could pick up the
            // state from before it.
            QVERIFY(XSession::waitFor([&] { return gamesPlayed() == before + 1; }, 10000));
            QVERIFY(XSession::waitFor([&] { return !inFlight(QStringLiteral("game")); }, 10000));
            won = machine(QStringLiteral("machine/UncollectedWin")).toLongLong() > 0;
        }
        QVERIFY2(won, "no game won in 30");
        // Read once before the double-up and then compared three times: with Won, with Gamble
        // Amount, and with the uncollected win after leaving.
        const qint64 stake = machine(QStringLiteral("machine/UncollectedWin")).toLongLong();
        QVERIFY(
            XSession::waitFor([&] { return find(tree(), button, QStringLiteral("Double up")).has_value(); }, 10000));
        QCOMPARE(value(QStringLiteral("Won")), stake);
        QVERIFY(press(QStringLiteral("Double up")));
        QVERIFY(XSession::waitFor([&] { return find(tree(), button, QStringLiteral("Take win")).has_value(); }, 10000));
        nodes = tree();
        expectControls(nodes, {{button, QStringLiteral("Guess red")},
                               {button, QStringLiteral("Guess black")},
                               {button, QStringLiteral("Guess hearts")},
                               {button, QStringLiteral("Guess diamonds")},
                               {button, QStringLiteral("Guess spades")},
                               {button, QStringLiteral("Guess clubs")},
                               {button, QStringLiteral("Take win")}});
        QVERIFY(find(nodes, QStringLiteral("label"), QStringLiteral("Gamble Amount")));
        QCOMPARE(value(QStringLiteral("Gamble Amount")), stake);
        QVERIFY(find(nodes, QStringLiteral("image"), QStringLiteral("Card face down")));

        QVERIFY(press(QStringLiteral("Take win")));
        QVERIFY(XSession::waitFor([&] { return find(tree(), button, QStringLiteral("Bet 1 per line")).has_value(); },
                                  10000));
        // No guess was made, so taking the win has to leave the amount as it was.
        QCOMPARE(machine(QStringLiteral("machine/UncollectedWin")).toLongLong(), stake);

        QVERIFY(press(QStringLiteral("Quit")));
        QVERIFY(m_x.game().waitForFinished(20000));
        QCOMPARE(m_x.game().exitCode(), 0);
    }

    // The names follow the desktop's language; one without a translation reads English.
    void namesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("bet");
        QTest::addColumn<QString>("won");
        QTest::newRow("German by LANG") << "de_DE.UTF-8"
                                        << ""
                                        << "1 pro Linie setzen"
                                        << "Gewinn";
        // LANGUAGE goes before LANG when messages are chosen, so German is expected although LANG
        // names English.
        QTest::newRow("German by LANGUAGE") << "en_US.UTF-8"
                                            << "de"
                                            << "1 pro Linie setzen"
                                            << "Gewinn";
        QTest::newRow("unknown language") << "xx_YY.UTF-8"
                                          << ""
                                          << "Bet 1 per line"
                                          << "Won";
    }
    void namesFollowTheLocale()
    {
        QFETCH(QString, lang);
        QFETCH(QString, language);
        QFETCH(QString, bet);
        QFETCH(QString, won);
        // LC_ALL and LC_MESSAGES both outrank LANG, and an empty value counts as not set. A value
        // inherited from the tester's desktop would otherwise decide the language in place of the
        // row's.
        m_x.setEnvironment(QStringLiteral("LC_ALL"), QString());
        m_x.setEnvironment(QStringLiteral("LC_MESSAGES"), QString());
        m_x.setEnvironment(QStringLiteral("LANG"), lang);
        // Set for every row, even when empty, because m_x is shared: the "de" of one row would
        // otherwise still hold in the next.
        m_x.setEnvironment(QStringLiteral("LANGUAGE"), language);
        QVERIFY(m_x.startGame(QStringLiteral(FARROWIND_BIN)));
        QList<Node> nodes;
        const bool found = XSession::waitFor(
            [&] {
                nodes = tree();
                return find(nodes, QStringLiteral("push button"), bet).has_value();
            },
            30000);
        // The game is ended before the checks, since a failed check returns at once and would
        // leave it running into the next row. The nodes already read stay valid without it.
        m_x.game().kill();
        m_x.game().waitForFinished(10000);
        QVERIFY2(found, qPrintable(bet));
        QVERIFY(find(nodes, QStringLiteral("label"), won));
    }

    void cleanupTestCase()
    {
        m_x.stop();
        // The launcher goes before the session bus it was started on. Qt Test calls this function
        // even when initTestCase failed, so a bus that never started is passed over.
        for (QProcess *p : {&m_accessibilityBus, &m_sessionBus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                // Each process gets five seconds to end by itself before it is killed.
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
        }
    }
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
