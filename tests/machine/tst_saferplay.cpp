// SPDX-License-Identifier: MIT
// The player's session and safer play, through the game session on real stored files: the
// session's clock and net result, the reality check, the limits that stop autoplay and the
// quiet small returns.
#include "storedfiles.h"

#include "support/configfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
constexpr Tops Line1Pays5 = {0, 6, 1, 1, 4, 16}; // cherries, cherries on line 1 only
constexpr qint64 Minute = 60'000'000'000;

// Plays the scripted games, then games without a win, as autoplay asks for them until it
// stops (or 41 games: a limit that failed); returns the games autoplay played. Each game is
// scripted as it starts, since the spinning reels draw their blur from the same source.
int runAutoPlay(Machine &m, const QList<Tops> &games)
{
    const qint64 before = m.session.sessionFigures().games;
    m.script(games.value(0, NoWin));
    m.session.setAutoPlay(true);
    for (int next = 1; m.m().autoPlayOn() && next <= 40; ++next) {
        m.finish();
        m.script(games.value(next, NoWin));
        SessionClock::due(m.clock);
    }
    m.finish();
    return int(m.session.sessionFigures().games - before);
}
} // namespace

class TestSaferPlay : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

    static SaferPlaySettings none()
    {
        SaferPlaySettings s;
        s.realityCheckMinutes = 0;
        return s;
    }

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }
    void init() { QDir(MachineStore::folder()).removeRecursively(); }

    // A fixed run: what the session line shows, and how it carries across a kill and an
    // orderly end.
    void netResultAndClockAcrossRuns()
    {
        {
            Machine m;
            m.session.setSaferPlay(none());
            QVERIFY(m.session.addCredits(1000));
            const qint64 runStart = m.clock.now();
            QCOMPARE(m.session.sessionElapsedMs(), 0);
            m.play(NoWin, 5);        // -5
            m.clock.advance(Minute); // a minute at the screen
            m.play(Line1Pays2, 5);   // -5 + 10
            QVERIFY(m.session.beginDoubleUp());
            m.random.push(0.6); // a heart: red wins, 10 becomes 20
            QVERIFY(m.session.guessColour(1));
            QVERIFY(SessionClock::revealCard(m.session, m.clock));
            QVERIFY(m.session.takeWin());
            m.finish();
            QVERIFY(m.session.chooseLines(10));
            m.play(NoWin, 2); // -20
            const PlayFigures &f = m.session.sessionFigures();
            QCOMPARE(f.games, 3);
            QCOMPARE(f.played, 5 + 5 + 20);
            QCOMPARE(f.won, 10);
            QCOMPARE(f.doubleUpNet, 10);
            QCOMPARE(f.net(), -10);
            QCOMPARE(m.session.allTimeFigures(), f);
            QCOMPARE(m.session.sessionElapsedMs(), (m.clock.now() - runStart) / 1'000'000);
            QVERIFY(m.session.sessionElapsedMs() > 60'000);
            m.clock.advance(Minute / 2);
            m.session.storeNow(); // the minute's store of the clock
        }                         // killed: nothing more is written

        qint64 storedMs = 0;
        {
            Machine again;
            const PlayFigures &f = again.session.sessionFigures();
            QCOMPARE(f.games, 3);
            QCOMPARE(f.net(), -10);
            QCOMPARE(again.session.sessionHistory().points().size(), 3);
            QCOMPARE(again.session.sessionHistory().points().last().net, -10);
            storedMs = again.session.sessionElapsedMs();
            QVERIFY(storedMs > 90'000);
            again.clock.advance(2 * Minute);
            QCOMPARE(again.session.sessionElapsedMs(), storedMs + 120'000);
            again.session.endSession(); // quit in order
        }

        Machine next;
        QCOMPARE(next.session.sessionFigures(), PlayFigures());
        QCOMPARE(next.session.sessionElapsedMs(), 0);
        QVERIFY(next.session.sessionHistory().points().isEmpty());
        QCOMPARE(next.session.allTimeFigures().games, 3); // all time stays
        QCOMPARE(next.session.allTimeFigures().net(), -10);
        // A reset asks nothing of the money.
        const MeterTotals books = next.session.accounts().books();
        next.session.resetStatistics();
        QCOMPARE(next.session.allTimeFigures(), PlayFigures());
        QCOMPARE(next.session.accounts().books().played, books.played);
        QCOMPARE(next.m().balance(), 1000 - 30 + 20);
        Machine afterReset;
        QCOMPARE(afterReset.session.allTimeFigures(), PlayFigures());
    }

    // Edited or broken figures are dropped and logged; the credits stand as they were.
    void damagedFiguresCountAsNone_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("edited") << "figures"
                                << "Won"
                                << "99999";
        QTest::newRow("not a number") << "session"
                                      << "Played"
                                      << "lots";
        QTest::newRow("clock backwards") << "session"
                                         << "ElapsedMs"
                                         << "-5";
    }
    void damagedFiguresCountAsNone()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            Machine m;
            QVERIFY(m.session.addCredits(100));
            m.play(Line1Pays2, 5);
        }
        editIni(MachineStore::filePath(), section, key, value);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("player's figures")));
        Machine m;
        QCOMPARE(m.session.allTimeFigures(), PlayFigures());
        QCOMPARE(m.session.sessionFigures(), PlayFigures());
        // The file's check value covers the figures too: the meter files give the credits, and
        // the win the damaged file held outside the balance is not vouched for.
        QVERIFY(m.notices.join(u' ').contains(QStringLiteral("damaged")));
        QCOMPARE(m.m().balance(), 95);
        QCOMPARE(m.m().uncollectedWin(), 0);
    }

    // The plot is kept apart from the money: a damaged plot file costs the plot alone, which
    // starts afresh while play goes on; the damaged file is kept under a dated name.
    void damagedPlotCostsOnlyThePlot_data()
    {
        QTest::addColumn<int>("line"); // the line changed, from the file's end; 0 cuts the file off
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a point edited") << 1 << QByteArray("1:");
        QTest::newRow("a NUL byte") << 2 << QByteArray(1, '\0');
        QTest::newRow("the session line edited") << 3 << QByteArray("farrowind plot 1 - 1 ");
        QTest::newRow("cut off") << 0 << QByteArray();
    }
    void damagedPlotCostsOnlyThePlot()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, text);
        PlayFigures figures;
        {
            Machine m;
            QVERIFY(m.session.addCredits(100));
            m.play(Line1Pays2, 5);
            m.play(NoWin, 1);
            figures = m.session.allTimeFigures();
            QCOMPARE(m.session.accounts().play().history.points().size(), 2);
        }
        const QString plot = MachineStore::plotPath();
        QByteArray damaged = readFile(plot);
        QList<QByteArray> lines = damaged.split('\n');
        QCOMPARE(lines.size(), 4); // the session's line, two points, and the end
        if (line == 0)
            damaged.chop(3);
        else
            damaged =
                (lines.mid(0, 3 - line) + QList<QByteArray> {text + lines[3 - line]} + lines.mid(4 - line)).join('\n');
        writeFile(plot, damaged);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the plot starts afresh")));
        Machine m;
        QVERIFY2(m.notices.join(u' ').contains(QStringLiteral("plot")), qPrintable(m.notices.join(u'|')));
        QCOMPARE(m.session.allTimeFigures(), figures);
        QCOMPARE(m.m().balance(), 104);
        QVERIFY(m.session.accounts().play().history.points().isEmpty());
        const QStringList kept = QDir(MachineStore::folder()).entryList({QStringLiteral("Plot.log.damaged-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(MachineStore::folder() + u'/' + kept.first()), damaged);
        m.play(NoWin, 1);
        QCOMPARE(m.session.accounts().play().history.points().size(), 1);

        Machine again;
        QVERIFY(again.notices.isEmpty());
        QCOMPARE(again.session.accounts().play().history.points().size(), 1);
        QCOMPARE(again.m().balance(), 103);
    }

    // The check comes after N minutes of the session, only between games, and autoplay
    // waits for its answer.
    void realityCheckBetweenGames()
    {
        Machine m;
        SaferPlaySettings s = none();
        s.realityCheckMinutes = 15;
        m.session.setSaferPlay(s);
        QSignalSpy due(&m.session, &GameSession::realityCheckDue);
        qint64 gamesShown = -1;
        connect(&m.session, &GameSession::realityCheckDue, this,
                [&] { gamesShown = m.session.sessionFigures().games; });
        QVERIFY(m.session.addCredits(1000));

        m.clock.advance(15 * Minute - 1'000'000'000); // a second short, idle
        QCOMPARE(due.size(), 0);
        QVERIFY(m.start(NoWin, 1)); // the game that runs through the fifteenth minute
        m.clock.advance(1'500'000'000);
        QVERIFY(m.session.spinning());
        QCOMPARE(due.size(), 0); // not while the reels turn
        m.finish();
        QCOMPARE(due.size(), 1); // as soon as the game is over
        QCOMPARE(gamesShown, 1); // and with it in the figures
        QVERIFY(m.session.realityCheckPending());
        QVERIFY(!m.start(NoWin, 1)); // no game until it is answered

        m.session.answerRealityCheck(true);
        QVERIFY(!m.session.realityCheckPending());
        QVERIFY(m.start(NoWin, 1));
        m.finish();
        // The next one fifteen minutes after this one was shown, idle at the screen.
        const qint64 next = m.session.nextRealityCheckMs();
        m.clock.advance((next - m.session.sessionElapsedMs()) * 1'000'000 - 1);
        QCOMPARE(due.size(), 1);
        m.clock.advance(1'000'000);
        QCOMPARE(due.size(), 2);
    }

    void realityCheckPausesAutoPlay_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("continue") << true;
        QTest::newRow("take a break") << false;
    }
    void realityCheckPausesAutoPlay()
    {
        QFETCH(bool, goOn);
        Machine m;
        SaferPlaySettings s = none();
        s.realityCheckMinutes = 30;
        m.session.setSaferPlay(s);
        QSignalSpy due(&m.session, &GameSession::realityCheckDue);
        QVERIFY(m.session.addCredits(1000));
        m.clock.advance(30 * Minute - 1'000'000);
        for (int i = 0; i < 5; ++i)
            m.script(NoWin);
        m.session.setAutoPlay(true);
        QVERIFY(m.session.spinning());
        m.finish();
        QCOMPARE(due.size(), 1);
        QVERIFY(m.m().autoPlayOn()); // waiting, not switched off
        SessionClock::due(m.clock);
        QCOMPARE(m.session.phase(), GameSession::Phase::Idle); // no game while it waits

        m.session.answerRealityCheck(goOn);
        QCOMPARE(m.m().autoPlayOn(), goOn);
        // Autoplay's next game comes on the clock's next turn, not inside the answer.
        QVERIFY(!m.session.spinning());
        SessionClock::due(m.clock);
        QCOMPARE(m.session.spinning(), goOn);
        QCOMPARE(m.session.sessionFigures().games, 1);
    }

    // Each limit stops autoplay at the end of exactly the game that reaches it, counted from
    // the moment autoplay was switched on, and the notice says which.
    void autoPlayLimits_data()
    {
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("loss");
        QTest::addColumn<int>("win");
        QTest::addColumn<QList<Tops>>("outcomes");
        QTest::addColumn<int>("stopsAfter");
        QTest::addColumn<QString>("notice");
        // 1 line at 20 a game: Line1Pays2 wins 40, Line1Pays5 100.
        QTest::newRow("after 10 games") << 10 << 0 << 0 << QList<Tops>() << 10 << "10 games";
        QTest::newRow("after 25 games, wins between")
            << 25 << 0 << 0 << QList<Tops> {Line1Pays2, NoWin, Line1Pays2} << 25 << "25 games";
        QTest::newRow("loss of 100 in 5 games") << 0 << 100 << 0 << QList<Tops>() << 5 << "limit of 100";
        QTest::newRow("loss of 100, a win between")
            << 0 << 100 << 0 << QList<Tops> {NoWin, Line1Pays2} << 7 << "limit of 100";
        QTest::newRow("win of at least 50")
            << 0 << 0 << 50 << QList<Tops> {NoWin, Line1Pays2, NoWin, Line1Pays5} << 4 << "win of 100";
        QTest::newRow("win equal to the limit")
            << 0 << 0 << 100 << QList<Tops> {Line1Pays2, Line1Pays5} << 2 << "win of 100";
        QTest::newRow("first limit reached wins")
            << 10 << 250 << 0 << QList<Tops>() << 10 << "10 games"; // 200 lost by then
        QTest::newRow("no limit") << 0 << 0 << 0 << QList<Tops>() << -1 << "";
    }
    void autoPlayLimits()
    {
        QFETCH(int, games);
        QFETCH(int, loss);
        QFETCH(int, win);
        QFETCH(QList<Tops>, outcomes);
        QFETCH(int, stopsAfter);
        QFETCH(QString, notice);
        Machine m;
        SaferPlaySettings s = none();
        s.gameLimit = games;
        s.lossLimit = loss;
        s.winLimit = win;
        m.session.setSaferPlay(s);
        QVERIFY(m.session.addCredits(5000));
        m.play(NoWin, 20); // before autoplay: not counted
        const int played = runAutoPlay(m, outcomes);
        if (stopsAfter < 0) {
            QCOMPARE(played, 41); // ran on until the test stopped looking
            QVERIFY(m.notices.isEmpty());
            return;
        }
        QCOMPARE(played, stopsAfter);
        QVERIFY(!m.m().autoPlayOn());
        QCOMPARE(m.notices.size(), 1);
        QVERIFY2(m.notices.first().contains(notice), qPrintable(m.notices.first()));
        // Switched on again, it counts afresh.
        if (games > 0)
            QCOMPARE(runAutoPlay(m, {}), games);
    }

    // A win of no more than the stake shows its amount but plays no win sound and is not
    // drawn; only with the option on.
    void quietSmallReturns_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<int>("lines");
        QTest::addColumn<qint32>("won");
        QTest::addColumn<bool>("celebrated");
        // Line1Pays5 at 1 credit a line wins 5.
        QTest::newRow("below the stake") << true << 7 << 5 << false;
        QTest::newRow("equal to the stake") << true << 5 << 5 << false;
        QTest::newRow("above the stake") << true << 3 << 5 << true;
        QTest::newRow("option off") << false << 5 << 5 << true;
    }
    void quietSmallReturns()
    {
        QFETCH(bool, quiet);
        QFETCH(int, lines);
        QFETCH(qint32, won);
        QFETCH(bool, celebrated);
        Machine m;
        SaferPlaySettings s = none();
        s.quietSmallReturns = quiet;
        m.session.setSaferPlay(s);
        QVERIFY(m.session.addCredits(100));
        QVERIFY(m.session.chooseLines(lines));
        m.play(Line1Pays5, 1);
        QCOMPARE(m.session.outcome().total, won);
        QCOMPARE(m.m().uncollectedWin(), won); // shown and paid all the same
        QCOMPARE(m.sounds.contains(GameSession::Sound::Win), celebrated);
        QCOMPARE(m.session.lastWinQuiet(), !celebrated);
        m.sounds.clear();
        m.play(NoWin, 1);
        QVERIFY(!m.sounds.contains(GameSession::Sound::Win));
        QVERIFY(!m.session.lastWinQuiet());
    }

    // A hand-edited preference that the dialog does not offer falls back to its default.
    void settingsNotOfferedFallBack()
    {
        SaferPlaySettings s;
        s.gameLimit = 7;
        s.lossLimit = 100;
        s.winLimit = -3;
        s.realityCheckMinutes = 45;
        const SaferPlaySettings n = s.normalised();
        QCOMPARE(n.gameLimit, 0);
        QCOMPARE(n.lossLimit, 100);
        QCOMPARE(n.winLimit, 0);
        QCOMPARE(n.realityCheckMinutes, 60);
    }
};

QTEST_GUILESS_MAIN(TestSaferPlay)
#include "tst_saferplay.moc"
