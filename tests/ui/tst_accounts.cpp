// SPDX-License-Identifier: MIT
// The credits a player adds, stakes, wins, gambles and takes out, followed to the stored meters.
#include "rules/gametables.h"
#include "support/gamefixture.h"

#include "ui/dialogs/playermenu.h"
#include "ui/screens/doubleupscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <limits>
#include <random>

namespace {
void answerNextBox(QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(answer);
            return;
        }
        box->button(answer)->click();
    });
}

// Takes the pending win to the double-up, makes colour guesses with known cards, and lets
// the screen end; returns the amount it handed back.
qint64 gamble(Game &g, const QList<bool> &wins, bool takeBack)
{
    g.s().doubleUpButton->click();
    DoubleUpScreen &d = g.doubleUp();
    for (bool win : wins) {
        g.random.push(win ? 0.6 : 0.1); // hearts, or spades, against a guess of red
        d.guessColour(1);
        g.revealCard();
        if (!win)
            break;
    }
    const qint64 amount = d.amount();
    if (takeBack && d.isShown())
        d.takeWin();
    return amount;
}
} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void init()
    {
        m_config.clear(); // every test starts with nothing stored
    }

    void doubleUpAmountReachesTheBalanceAtTheNextGame()
    {
        Game g;
        g.session().addCredits(100);
        g.play(Outcome::Line1Pays2, 5); // 1 line at 20: the win is 40
        QCOMPARE(g.session().machine().doubleUpStake(), 40);
        QCOMPARE(gamble(g, {true}, true), 80);
        QCOMPARE(g.view.scene(), g.s().scene()); // back on the main screen
        QCOMPARE(g.s().winValue->text(), QStringLiteral("80"));
        QCOMPARE(g.session().machine().countUpRemaining(), 80);
        g.countUp();
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("159")); // 100 - 20 + 80 - 1
        QCOMPARE(g.meter("CredWon"), QStringLiteral("80"));
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("21"));
    }

    // Autoplay keeps polling while a win is gambled; the win must be paid once, as the amount
    // the double-up hands back, and the Player Menu cannot pay it out meanwhile.
    void gambledWinIsPaidOnceUnderAutoplay()
    {
        Game h;
        h.session().addCredits(100);
        h.s().menuButton->click();
        h.play(Outcome::Line1Pays2, 5);
        h.s().doubleUpButton->click();
        QVERIFY(h.doubleUp().isShown());
        QVERIFY(!h.menuShown());
        h.s().autoPlayButton->click();
        h.countUp();
        h.due();
        QVERIFY(!h.session().spinning());
        QCOMPARE(h.s().balanceValue->text(), QStringLiteral("80"));
        QCOMPARE(h.meter("CredWon"), QStringLiteral("0"));
        h.random.push(0.6);
        h.doubleUp().guessColour(1); // red, and the card is a heart
        h.revealCard();
        h.doubleUp().takeWin();
        h.countUp();
        h.script(Outcome::NoWin);
        h.due(); // autoplay's next game collects the 80 once
        QVERIFY(h.session().spinning());
        QCOMPARE(h.s().balanceValue->text(), QStringLiteral("140")); // 80 + 80 - a stake of 20
        QCOMPARE(h.meter("CredWon"), QStringLiteral("80"));
    }

    void lostDoubleUpLeavesNothingPending()
    {
        Game g;
        g.session().addCredits(100);
        g.play(Outcome::Line1Pays2, 5);
        QCOMPARE(gamble(g, {false}, true), 0);
        QVERIFY(!g.doubleUp().isShown()); // a lost guess ends the screen by itself
        QCOMPARE(g.s().winValue->text(), QStringLiteral("0"));
        g.countUp();
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("79"));
        QCOMPARE(g.meter("CredWon"), QStringLiteral("0"));
    }

    void percentTypeCountsTheGambleIntoTheReturn()
    {
        Game g;
        g.session().setGameType(-1);
        g.play(Outcome::Line1Pays2, 5); // win 40, counting up
        g.countUpStep();
        QCOMPARE(g.s().returnValue->text(), QStringLiteral("4"));
        // Taken while counting up: what the count-up had added leaves the return, the rest is
        // never added, and the gamble's amount is counted up in its place.
        QCOMPARE(gamble(g, {true, true}, true), 160);
        QCOMPARE(g.s().winValue->text(), QStringLiteral("40"));
        g.countUp();
        QCOMPARE(g.s().returnValue->text(), QStringLiteral("160"));  // 4 - 4 + 160
        QCOMPARE(g.s().percentValue->text(), QStringLiteral("800")); // of 20 played
        for (const char *key : {"CredIn", "CredOut", "CredPlayed", "CredWon"})
            QCOMPARE(g.meter(key), QStringLiteral("0"));
    }

    // A return of nothing is a percent of nothing: a first win gambled away leaves 0 %, not
    // the percent it had made, through the losing games that follow.
    void percentFollowsAReturnOfNothing()
    {
        Game g;
        g.session().setGameType(-1);
        g.play(Outcome::Line1Pays2, 5); // win 40 of 20 played
        g.countUp();
        QCOMPARE(g.s().percentValue->text(), QStringLiteral("200"));
        QCOMPARE(gamble(g, {false}, true), 0);
        g.countUp();
        QCOMPARE(g.s().returnValue->text(), QStringLiteral("0"));
        QCOMPARE(g.s().percentValue->text(), QStringLiteral("0"));
        g.play(Outcome::NoWin, 5);
        g.countUp();
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("40"));
        QCOMPARE(g.s().percentValue->text(), QStringLiteral("0"));
    }

    void percentTypeLostGambleAfterTheCountUp()
    {
        Game g;
        g.session().setGameType(-1);
        g.play(Outcome::Line1Pays5, 1); // a return of 5 already counted
        g.countUp();
        g.play(Outcome::Line1Pays2, 4); // win 20
        g.countUp();
        QCOMPARE(g.s().returnValue->text(), QStringLiteral("25"));
        QCOMPARE(gamble(g, {false}, true), 0);
        g.countUp();
        QCOMPARE(g.s().returnValue->text(), QStringLiteral("5"));
    }

    // A Percent game is free: its win must never become credits, whether the type is switched
    // after it ends (then doubled up and taken) or while it spins.
    void percentWinNeverBecomesCredits()
    {
        Game g;
        g.session().setGameType(-1);
        g.s().menuButton->click();
        g.play(Outcome::Line1Pays2, 5); // win 40
        g.countUp();
        QVERIFY(g.s().doubleUpButton->isVisible());
        QVERIFY(g.session().setGameType(0));
        QVERIFY(!g.s().doubleUpButton->isVisible()); // the switch withdraws the offer
        QCOMPARE(g.session().machine().doubleUpStake(), 0);
        g.s().doubleUpButton->click();
        QVERIFY(!g.doubleUp().isShown());
        QCOMPARE(g.session().machine().uncollectedWin(), 0);
        g.session().addCredits(100);
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QCOMPARE(g.meter("CredWon"), QStringLiteral("0"));
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("99"));
    }

    void typeSwitchWaitsForTheGameToEnd_data()
    {
        QTest::addColumn<int>("stage"); // 0 spinning, 1 end pause, 2 count-up
        QTest::newRow("spinning") << 0;
        QTest::newRow("end pause") << 1;
        QTest::newRow("count-up") << 2;
    }
    void typeSwitchWaitsForTheGameToEnd()
    {
        QFETCH(int, stage);
        Game g;
        g.session().setGameType(-1);
        g.s().menuButton->click();
        g.script(Outcome::Line1Pays2);
        g.clickBet(5);
        if (stage >= 1)
            g.spin();
        if (stage >= 2)
            g.endPause();
        auto *credits = g.menu().findChild<QAbstractButton *>(QStringLiteral("creditsOption"));
        credits->click();
        QCOMPARE(g.session().machine().gameType(), int(-1));
        QVERIFY(!credits->isChecked());
        g.spin();
        if ((g.session().phase() == GameSession::Phase::EndPause))
            g.endPause();
        g.countUp();
        QCOMPARE(g.session().machine().returned(), 40);
        credits->click(); // the game is over: now the switch is taken
        QCOMPARE(g.session().machine().gameType(), int(0));
        for (const char *key : {"CredOut", "CredPlayed", "CredWon"})
            QCOMPARE(g.meter(key), QStringLiteral("0"));
    }

    // Autoplay or a bet pressed in the pause after a win starts nothing; the win's double-up
    // must still be offered when the pause ends, also when the press collects a win that the
    // balance's 32-bit top held back.
    void pressDuringThePauseKeepsTheOffer_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("pending");
        QTest::newRow("nothing pending") << qint64(100) << qint64(0);
        QTest::newRow("a win held back") << qint64(std::numeric_limits<qint32>::max() - 5) << qint64(30);
    }
    void pressDuringThePauseKeepsTheOffer()
    {
        QFETCH(qint64, balance);
        QFETCH(qint64, pending);
        storeCredits(balance, pending);
        Game g;
        g.script(Outcome::Line1Pays2);
        g.clickBet(5);
        g.spin();
        g.s().autoPlayButton->click();
        g.clickBet(1);
        g.endPause();
        QVERIFY(g.s().doubleUpButton->isVisible());
        QCOMPARE(g.session().machine().doubleUpStake(), 40);
        // Every credit won is in the won meter or still to be collected, once.
        QCOMPARE(g.meter("CredWon").toLongLong() + g.session().machine().uncollectedWin(), pending + 40);
    }

    // A take-out in the pause after a win pays what the player held; the win of the game that
    // is ending is its own, and its double-up is still offered when the pause ends.
    void takeOutDuringThePauseKeepsTheOffer()
    {
        Game g;
        g.session().addCredits(100);
        g.s().menuButton->click();
        g.script(Outcome::Line1Pays2);
        g.clickBet(5); // 1 line at 20: the win is 40
        g.spin();
        QVERIFY((g.session().phase() == GameSession::Phase::EndPause));
        answerNextBox(QMessageBox::Yes);
        g.menu().findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        QCOMPARE(g.meter("CredOut"), QStringLiteral("80"));
        g.endPause();
        QVERIFY(g.s().doubleUpButton->isVisible());
        QCOMPARE(g.session().machine().doubleUpStake(), 40);
        QCOMPARE(g.s().winValue->text(), QStringLiteral("40"));

        // A take-out now pays that win too, and the offer goes with it.
        answerNextBox(QMessageBox::Yes);
        g.menu().findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        QVERIFY(!g.s().doubleUpButton->isVisible());
        g.s().doubleUpButton->click();
        QVERIFY(!g.doubleUp().isShown());
        QCOMPARE(g.meter("CredOut"), QStringLiteral("120"));
        QCOMPARE(g.meter("CredWon"), QStringLiteral("40"));
    }

    // What the balance's 32-bit top holds back stays uncollected; a later win joins it.
    void heldBackWinIsKeptWhenTheNextGameWins()
    {
        const qint64 top = std::numeric_limits<qint32>::max();
        storeCredits(top - 5, 30);
        Game g;
        g.script(Outcome::Line1Pays2);
        g.clickBet(5); // collects 5 of the 30, then stakes 20
        QCOMPARE(g.session().machine().balance(), top - 20);
        QCOMPARE(g.session().machine().uncollectedWin(), 25);
        g.spin();
        g.endPause(); // wins 40
        QCOMPARE(g.session().machine().uncollectedWin(), 65);
        QCOMPARE(g.s().winValue->text(), QStringLiteral("65"));
        QCOMPARE(g.meter("CredWon"), QStringLiteral("5"));
        answerNextBox(QMessageBox::Yes);
        g.menu().findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        QCOMPARE(g.meter("CredOut"), QString::number(top - 20 + 65));
        QCOMPARE(g.meter("CredWon"), QStringLiteral("70"));
    }

    // A start request and a take-out with nothing to record write nothing: a meter file is
    // written when its figures change, and the first change of a run costs no extra write.
    void zeroAmountsWriteNothing_data()
    {
        QTest::addColumn<bool>("takeOut");
        QTest::newRow("start request") << false;
        QTest::newRow("take-out") << true;
    }
    void zeroAmountsWriteNothing()
    {
        QFETCH(bool, takeOut);
        Game g;
        if (takeOut) {
            g.s().menuButton->click();
            answerNextBox(QMessageBox::Yes);
            g.menu().findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        } else {
            g.clickBet(1); // nothing to stake: the menu opens instead
            QVERIFY(g.menuShown());
        }
        for (const char *key : {"CredIn", "CredOut", "CredPlayed", "CredWon"})
            QCOMPARE(g.store.read(QStringLiteral("Ostravel"), QStringLiteral("meters"), QLatin1String(key),
                                  QStringLiteral("<absent>")),
                     QStringLiteral("<absent>"));
    }

    // A few hundred games with credits added, wins gambled and credits taken out: the balance
    // always equals in - out - played + won, and the stored meters equal the sums.
    void theBooksBalance()
    {
        Game g;
        PlayerMenu &menu = g.menu();
        auto *add = menu.findChild<QAbstractButton *>(QStringLiteral("addCreditsButton"));
        auto *clear = menu.findChild<QAbstractButton *>(QStringLiteral("takeOutButton"));
        QVERIFY(add && clear);
        std::mt19937 pick(20261214);
        qint64 in = 0, out = 0, played = 0, won = 0, pending = 0;
        auto balance = [&] { return g.num(g.s().balanceValue); };
        auto booksBalance = [&] {
            return balance() == in - out - played + won && g.meter("CredIn") == QString::number(in)
                   && g.meter("CredOut") == QString::number(out) && g.meter("CredPlayed") == QString::number(played)
                   && g.meter("CredWon") == QString::number(won);
        };
        for (int game = 1; game <= 300; ++game) {
            const int action = int(pick() % 20);
            if (action == 0 || balance() < 200) {
                add->click(); // the menu's amount stays at 1000
                in += 1000;
            } else if (action == 1) {
                const qint64 total = balance() + pending;
                answerNextBox(QMessageBox::Yes);
                clear->click();
                out += total;
                won += pending;
                pending = 0;
                in += 1000;
                add->click();
            } else if (action == 2) {
                answerNextBox(QMessageBox::No);
                clear->click();
            }
            QVERIFY2(booksBalance(), qPrintable(QStringLiteral("before game %1").arg(game)));

            g.clickLines(1 + int(pick() % 5));
            Tops tops {};
            for (int k = 1; k <= 5; ++k)
                tops[k] = 1 + int(pick() % 20);
            g.script(tops);
            const int betIndex = 1 + int(pick() % 3);
            const qint64 stake =
                qint64(g.session().machine().values().linesPlayed) * GameTables::BetChoices[std::size_t(betIndex - 1)];
            g.clickBet(betIndex);
            QVERIFY(g.session().spinning());
            won += pending;
            pending = 0;
            played += stake;
            g.spin();
            g.endPause();
            pending = g.session().machine().doubleUpStake();
            if (pending > 0 && pick() % 4 == 0) {
                QList<bool> guesses;
                for (int i = 0; i < 3; ++i)
                    guesses << bool(pick() % 2);
                pending = gamble(g, guesses, true);
            }
            g.countUp();
            QVERIFY2(booksBalance(), qPrintable(QStringLiteral("after game %1").arg(game)));
        }
    }
};

QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
