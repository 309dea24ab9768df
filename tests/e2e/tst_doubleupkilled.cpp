// SPDX-License-Identifier: MIT
// The real program killed while a guessed card is being revealed: the next start keeps the
// guess's outcome, whatever the card was. A lost guess is not paid, a won one is paid at its
// new amount, and the meters balance to the credit.
#include "support/gamescreen.h"

#include <QSettings>

class TestDoubleUpKilled : public QObject
{
    Q_OBJECT

    XSession m_x;
    const Artwork *m_art = nullptr;

    QString file(const QString &name) const { return m_x.configDir() + QStringLiteral("/farrowind/") + name; }
    QVariant machine(const QString &key) const
    {
        return QSettings(file(QStringLiteral("Machine.ini")), QSettings::IniFormat).value(key);
    }
    bool inFlight(const QString &section) const
    {
        return QSettings(file(QStringLiteral("Machine.ini")), QSettings::IniFormat).childGroups().contains(section);
    }
    qint64 balance() const { return machine(QStringLiteral("machine/Balance")).toLongLong(); }
    qint64 uncollected() const { return machine(QStringLiteral("machine/UncollectedWin")).toLongLong(); }
    qint64 meter(const char *key) const
    {
        return QSettings(file(QStringLiteral("Ostravel.ini")), QSettings::IniFormat)
            .value(QStringLiteral("meters/") + QLatin1String(key))
            .toLongLong();
    }
    // CredIn - CredOut - CredPlayed + CredWon
    qint64 books() const { return meter("CredIn") - meter("CredOut") - meter("CredPlayed") + meter("CredWon"); }
    int gamesPlayed() const
    {
        return QSettings(file(QStringLiteral("Games.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Farrowind/GamesPlayed"))
            .toString()
            .trimmed()
            .toInt();
    }
    // A key of the newest game in the history.
    QVariant lastGame(const QString &key) const
    {
        QSettings ini(file(QStringLiteral("Machine.ini")), QSettings::IniFormat);
        const int size = ini.beginReadArray(QStringLiteral("history"));
        if (size == 0)
            return {};
        ini.setArrayIndex(size - 1);
        return ini.value(key);
    }

    bool mainScreenShown()
    {
        return GameScreen::shows(*m_art, m_x.screenshot(), GameScreen::dollarPlate, QStringLiteral("dollar-plate"));
    }

    bool startGame()
    {
        return m_x.startGame(QStringLiteral(FARROWIND_BIN))
               && XSession::waitFor([&] { return !m_x.windowRect(QStringLiteral("Farrowind")).isEmpty(); }, 20000)
               && XSession::waitFor([&] { return mainScreenShown(); }, 20000);
    }

    // Plays one game by Space and waits for its end; false if it never started or ended.
    bool playOneGame()
    {
        const int games = gamesPlayed();
        m_x.key(QStringLiteral("space"));
        return XSession::waitFor([&] { return gamesPlayed() == games + 1; }, 5000)
               && XSession::waitFor([&] { return !inFlight(QStringLiteral("game")); }, 10000);
    }

    // Ctrl+Q acts between games only: a count-up still running makes it wait.
    bool quit()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            m_x.key(QStringLiteral("ctrl+q"));
            if (m_x.game().waitForFinished(1000))
                return m_x.game().exitStatus() == QProcess::NormalExit && m_x.game().exitCode() == 0;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        static const Artwork art;
        m_art = &art;
        QVERIFY(m_x.start(QSize(800, 600)));
    }

    void killedWhileTheCardIsUp_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("guess"); // as the history names it
        QTest::addColumn<bool>("onSuit");
        QTest::newRow("red") << "r"
                             << "red" << false;
        QTest::newRow("spades") << "s"
                                << "spades" << true;
    }
    void killedWhileTheCardIsUp()
    {
        QFETCH(QString, key);
        QFETCH(QString, guess);
        QFETCH(bool, onSuit);

        QVERIFY(startGame());
        const qint64 held = balance();
        QVERIFY(GameScreen::addThousandCredits(m_x));
        QVERIFY(XSession::waitFor([&] { return balance() == held + 1000; }, 10000));
        for (int i = 0; i < 4; ++i)
            m_x.key(QStringLiteral("Up")); // ten lines: most games win something
        bool won = false;
        for (int games = 0; games < 30 && !won; ++games) {
            QVERIFY(playOneGame());
            won = uncollected() > 0;
        }
        QVERIFY2(won, "no game won in 30");
        const qint64 stake = uncollected();

        m_x.key(QStringLiteral("d"));
        QVERIFY(XSession::waitFor([&] { return inFlight(QStringLiteral("gamble")); }, 5000));
        QCOMPARE(machine(QStringLiteral("gamble/Amount")).toLongLong(), stake);
        QCOMPARE(machine(QStringLiteral("gamble/Guesses")).toInt(), 0);
        const qint64 balanceBefore = balance();

        // The card shows at once and its result half a second later; the kill falls between.
        m_x.key(key);
        QThread::msleep(100);
        m_x.game().kill();
        QVERIFY(m_x.game().waitForFinished(10000));

        // The guess was stored before its card could be seen.
        QCOMPARE(machine(QStringLiteral("gamble/Guesses")).toInt(), 1);
        const QStringList record = lastGame(QStringLiteral("Gamble")).toString().split(u':');
        QCOMPARE(record.size(), 3);
        QCOMPARE(record[0], guess);
        const QString card = record[1];
        const bool red = card == QLatin1String("hearts") || card == QLatin1String("diamonds");
        QVERIFY2(red || card == QLatin1String("spades") || card == QLatin1String("clubs"), qPrintable(card));
        const bool right = onSuit ? card == guess : red == (guess == QLatin1String("red"));
        const qint64 outcome = right ? stake * (onSuit ? 4 : 2) : 0;
        QCOMPARE(record[2].toLongLong(), outcome);
        QCOMPARE(machine(QStringLiteral("gamble/Amount")).toLongLong(), outcome);
        qInfo("%s on %s: %lld becomes %lld", qPrintable(guess), qPrintable(card), stake, outcome);

        // The next start takes the double-up at that amount and no other.
        QVERIFY(startGame());
        QVERIFY(XSession::waitFor([&] { return !inFlight(QStringLiteral("gamble")); }, 10000));
        QCOMPARE(uncollected(), outcome);
        QCOMPARE(balance(), balanceBefore);
        QCOMPARE(books(), balance()); // the uncollected win is on neither side yet
        QCOMPARE(lastGame(QStringLiteral("GambleResult")).toLongLong(), outcome);
        // The game ended normally; only its double-up was settled at the start.
        QCOMPARE(lastGame(QStringLiteral("Interrupted")).toInt(), 0);

        // The next game collects it: the won meter grows by the outcome, once.
        const qint64 wonBefore = meter("CredWon");
        const qint64 playedBefore = meter("CredPlayed");
        QVERIFY(playOneGame());
        QCOMPARE(meter("CredWon"), wonBefore + outcome);
        QCOMPARE(balance(), balanceBefore + outcome - (meter("CredPlayed") - playedBefore));
        QCOMPARE(books(), balance());
        QVERIFY(quit());
    }

    void cleanupTestCase() { m_x.stop(); }
};

QTEST_MAIN(TestDoubleUpKilled)
#include "tst_doubleupkilled.moc"
