// SPDX-License-Identifier: MIT
// What a screen-reader user hears: one announcement when a game ends, saying what it won and
// on which lines, none while the reels turn or the win counts up, and one for every double-up
// card with the new amount.
#include "support/gamefixture.h"

#include "rules/cardgamble.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/stage/announcer.h"

#include <QSignalSpy>

class TestAnnouncements : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }
    void init() { m_config.clear(); }

    void onceAtEachGamesEnd_data()
    {
        QTest::addColumn<Tops>("tops");
        QTest::addColumn<int>("linesButton");
        QTest::addColumn<int>("betButton");
        QTest::addColumn<QString>("heard");
        QTest::newRow("no win") << Outcome::NoWin << 1 << 1 << "No win";
        QTest::newRow("one line") << Outcome::Line1Pays5 << 1 << 3 << "Won 25 on line 1";
        // Line 6 wins only when six or more lines are played.
        QTest::newRow("line not played") << Outcome::Line6Pays2 << 3 << 1 << "No win";
        QTest::newRow("two lines") << Outcome::Lines1289 << 2 << 1 << "Won 30 on lines 1 and 2";
        QTest::newRow("four lines") << Outcome::Lines1289 << 5 << 2 << "Won 74 on lines 1, 2, 8 and 9";
    }
    void onceAtEachGamesEnd()
    {
        QFETCH(Tops, tops);
        QFETCH(int, linesButton);
        QFETCH(int, betButton);
        QFETCH(QString, heard);

        Game g;
        g.session().addCredits(1000);
        g.clickLines(linesButton);
        QSignalSpy said(&g.announcer(), &Announcer::announced);

        g.script(tops);
        g.clickBet(betButton);
        QVERIFY(g.spin() > 10);
        QCOMPARE(said.count(), 0); // nothing per reel step, nor when the reels stop
        g.endPause();
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.at(0).at(0).toString(), heard);
        QCOMPARE(g.announcer().lastText(), heard);
        g.countUp();
        QCOMPARE(said.count(), 1);

        // The next game is announced once more, on its own.
        g.play(Outcome::NoWin, betButton);
        g.countUp();
        QCOMPARE(said.count(), 2);
        QCOMPARE(said.at(1).at(0).toString(), QStringLiteral("No win"));
    }

    void autoplayAnnouncesEveryGameOnce()
    {
        Game g;
        g.session().addCredits(1000);
        QSignalSpy said(&g.announcer(), &Announcer::announced);
        g.s().autoPlayButton->click();
        for (int game = 0; game < 3; ++game) {
            g.script(Outcome::NoWin);
            g.due();
            g.spin();
            g.endPause();
        }
        QCOMPARE(said.count(), 3);
    }

    void everyDoubleUpCardIsAnnounced()
    {
        Game g;
        g.session().addCredits(1000);
        g.play(Outcome::Line1Pays5); // 5 to gamble
        QSignalSpy said(&g.announcer(), &Announcer::announced);
        g.s().doubleUpButton->click();
        DoubleUpScreen &d = g.doubleUp();
        QVERIFY(d.isShown());

        g.random.push(0.6); // hearts
        d.guessColour(CardGamble::Red);
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("Hearts: won, the amount is now 10"));

        // The card is turned back before the next guess is taken.
        g.revealCard();
        g.random.push(0.1); // spades
        d.guessSuit(CardGamble::Hearts);
        QCOMPARE(said.count(), 2);
        QCOMPARE(said.at(1).at(0).toString(), QStringLiteral("Spades: lost, the amount is now 0"));

        g.revealCard();
        QCOMPARE(said.count(), 3);
        QCOMPARE(said.at(2).at(0).toString(), QStringLiteral("Double up over: 0 taken"));
    }

    void noticesAreAnnounced()
    {
        Game g;
        QSignalSpy said(&g.announcer(), &Announcer::announced);
        // No credits: the bet is refused and the Player Menu opens.
        g.clickBet(1);
        QCOMPARE(said.count(), 1);
        QVERIFY(said.at(0).at(0).toString().startsWith(QLatin1String("Not enough credits")));
    }
};

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
