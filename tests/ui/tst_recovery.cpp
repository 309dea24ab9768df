// SPDX-License-Identifier: MIT
// A run cut off at any moment, then a new run on the same stored files: what the player held
// comes back, what was in flight is finished, and the meters and the credits agree. A win
// reaches the won meter when it joins the balance, so the stored meters always give the
// balance: in - out - played + won.
#include "support/gamefixture.h"

#include "machine/machinestore.h"
#include "ui/dialogs/gamehistorydialog.h"
#include "ui/dialogs/playermenu.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/screens/gamerecall.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {
enum class CutAt {
    Idle,
    Uncollected,
    SpinStart,
    MidSpin,
    EndPause,
    CountUp,
    GambleChoosing,
    GambleAfterWin,
    GambleAfterLoss,
    GambleRevealingWin,
    GambleRevealingLoss
};

// in - out - played + won, from the stored meters
qint64 books(const Game &g)
{
    return g.meter("CredIn").toLongLong() - g.meter("CredOut").toLongLong() - g.meter("CredPlayed").toLongLong()
           + g.meter("CredWon").toLongLong();
}

qint64 balance(Game &g)
{
    return g.session().machine().balance();
}

// Lets a running game, its pause and its count-up end.
void finish(Game &g)
{
    g.spin();
    if ((g.session().phase() == GameSession::Phase::EndPause))
        g.endPause();
    g.countUp();
}

// A guess of red; the run may be cut off while its card is still being revealed.
void guess(Game &g, bool win, bool revealed)
{
    g.random.push(win ? 0.6 : 0.1); // a heart, or a spade
    g.doubleUp().guessColour(1);
    QCOMPARE(g.doubleUp().gamble().step(), DoubleUpGamble::Step::Revealing);
    if (revealed) {
        g.clock.advanceMs(501);
    }
}

void writeMachineFile(const QByteArray &text)
{
    QFile file(MachineStore::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}
} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void init() { m_config.clear(); }

    void cutOffAndStartedAgain_data()
    {
        QTest::addColumn<CutAt>("cut");
        QTest::addColumn<qint64>("uncollected"); // once the new run has finished everything
        QTest::newRow("idle with a balance") << CutAt::Idle << qint64(0);
        QTest::newRow("uncollected win") << CutAt::Uncollected << qint64(40);
        QTest::newRow("game just started") << CutAt::SpinStart << qint64(40);
        QTest::newRow("mid-spin") << CutAt::MidSpin << qint64(40);
        QTest::newRow("end pause") << CutAt::EndPause << qint64(40);
        QTest::newRow("count-up") << CutAt::CountUp << qint64(40);
        QTest::newRow("double-up before a guess") << CutAt::GambleChoosing << qint64(40);
        QTest::newRow("double-up after a won guess") << CutAt::GambleAfterWin << qint64(80);
        QTest::newRow("double-up after a lost guess") << CutAt::GambleAfterLoss << qint64(0);
        // The card is up but its pause has not ended: the guess stands all the same.
        QTest::newRow("double-up revealing a won guess") << CutAt::GambleRevealingWin << qint64(80);
        QTest::newRow("double-up revealing a lost guess") << CutAt::GambleRevealingLoss << qint64(0);
    }
    void cutOffAndStartedAgain()
    {
        QFETCH(CutAt, cut);
        QFETCH(qint64, uncollected);
        {
            Game a;
            QVERIFY(a.session().addCredits(1000));
            a.play(Outcome::NoWin, 1); // 1 staked
            a.script(Outcome::Line1Pays2);
            a.clickBet(5); // 20 staked, 40 to win
            if (cut == CutAt::MidSpin) {
                a.clock.advanceMs(800); // the first reel at rest, the others turning
                QVERIFY(a.session().spinning());
            } else if (cut != CutAt::SpinStart) {
                a.spin();
                if (cut != CutAt::EndPause) {
                    a.endPause();
                    if (cut == CutAt::CountUp)
                        a.countUpStep();
                    else
                        a.countUp();
                }
            }
            if (cut == CutAt::Idle) {
                a.script(Outcome::NoWin);
                a.clickBet(1); // collects the 40, stakes 1 more
                finish(a);
                uncollected = 0;
            }
            if (cut >= CutAt::GambleChoosing) {
                a.s().doubleUpButton->click();
                QVERIFY(a.doubleUp().isShown());
                if (cut != CutAt::GambleChoosing)
                    guess(a, cut == CutAt::GambleAfterWin || cut == CutAt::GambleRevealingWin,
                          cut == CutAt::GambleAfterWin || cut == CutAt::GambleAfterLoss);
            }
            // The run ends here, as a kill would end it: nothing more is written.
        }
        Game b;
        finish(b);
        QVERIFY(!b.session().spinning());
        QVERIFY(b.session().machine().readyToPlay());
        QCOMPARE(b.session().machine().uncollectedWin(), uncollected);
        QCOMPARE(balance(b), books(b));
        const bool wasInFlight = cut == CutAt::SpinStart || cut == CutAt::MidSpin || cut == CutAt::EndPause;
        QCOMPARE(b.s().notice->isVisible(), wasInFlight || cut >= CutAt::GambleChoosing);
        QCOMPARE(b.games(), cut == CutAt::Idle ? QStringLiteral(" 3") : QStringLiteral(" 2"));
        if (wasInFlight) {
            // Finished exactly as it would have ended: the same line drawn, the same win shown.
            QVERIFY(b.lineDrawn(1));
            QCOMPARE(b.s().winValue->text(), QStringLiteral("40"));
            QCOMPARE(b.s().stakeValue->text(), QStringLiteral("20"));
            QVERIFY(b.s().doubleUpButton->isVisible());
        }
        if (cut > CutAt::GambleChoosing) {
            // The game's record keeps the guess and what the double-up came to.
            const GameRecord &last = b.session().accounts().history().last();
            QCOMPARE(last.guesses.size(), 1);
            QCOMPARE(last.guesses.first().amountAfter, qint32(uncollected));
            QCOMPARE(last.gambleResult, std::optional<qint32>(qint32(uncollected)));
            // The game itself ended normally; only its double-up was settled at the start.
            QVERIFY(!last.interrupted);
        }

        // Everything out: the meters account for every credit.
        b.script(Outcome::NoWin);
        b.clickBet(1);
        finish(b);
        b.session().takeOutCredits();
        QCOMPARE(books(b), 0);
        QCOMPARE(b.session().machine().balance() + b.session().machine().uncollectedWin(), 0);
    }

    // Restarted again and again in the middle of a game: nothing is paid twice.
    void restartedManyTimesMidSpin()
    {
        {
            Game a;
            a.session().addCredits(1000);
            a.script(Outcome::Line1Pays2);
            a.clickBet(5);
        }
        for (int run = 0; run < 3; ++run) {
            Game again;
            QVERIFY(again.session().spinning());
        }
        Game last;
        finish(last);
        QCOMPARE(last.session().machine().uncollectedWin(), 40);
        QCOMPARE(last.session().machine().balance(), 980);
        QCOMPARE(balance(last), books(last));
    }

    // A kill between the machine's file and the meter files: the meter is completed.
    void meterWriteCutOffIsCompleted()
    {
        {
            Game a;
            a.session().addCredits(500);
        }
        rollBackTheInMeter();
        Game b;
        QCOMPARE(b.meter("CredIn"), QStringLiteral("500"));
        QCOMPARE(b.session().machine().balance(), 500);
    }

    // A damaged Machine.ini with no meter files to hold it against: neither can be believed,
    // so nothing of it is taken up or written over, and the main screen says so.
    void damagedMachineFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("binary junk") << QByteArray("\x01\xff[\x00\x02=\n\n\xfe", 10);
        QTest::newRow("truncated") << QByteArray("[machine]\nGameType=0\nBalance=12");
        QTest::newRow("cut inside a section name") << QByteArray("[machine]\nBalance=300\n[ga");
        QTest::newRow("balance above the 32-bit top") << QByteArray("[machine]\nBalance=99999999999\n");
        QTest::newRow("balance not a number") << QByteArray("[machine]\nBalance=abc\n");
        QTest::newRow("negative win") << QByteArray("[machine]\nBalance=5\nUncollectedWin=-50\n");
        QTest::newRow("game that makes no sense")
            << QByteArray("[machine]\nBalance=7\n[game]\nStake=20\nLines=4\nBet=5\nStops=1 2 3\n");
    }
    void damagedMachineFile()
    {
        QFETCH(QByteArray, text);
        QDir().mkpath(QFileInfo(MachineStore::filePath()).path());
        writeMachineFile(text);
        Game g;
        QCOMPARE(g.session().machine().balance(), 0);
        QCOMPARE(g.session().machine().uncollectedWin(), 0);
        QVERIFY(!g.session().spinning());
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("0"));
        QVERIFY(!g.session().canMoveMoney());
        QVERIFY(g.s().notice->isVisible());
        QVERIFY2(g.s().notice->text().contains(QStringLiteral("Machine.ini")), qPrintable(g.s().notice->text()));
        QFile left(MachineStore::filePath());
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), text);
    }

    // Only the type is kept for the Percent game; its counters are not money.
    void percentTypeComesBackEmpty()
    {
        {
            Game a;
            a.session().setGameType(-1);
            a.play(Outcome::Line1Pays2, 5);
            a.countUp();
        }
        Game b;
        QCOMPARE(b.session().machine().gameType(), int(-1));
        QCOMPARE(b.s().balanceTitle->text(), QStringLiteral("Played"));
        QCOMPARE(b.session().machine().played(), 0);
        QCOMPARE(b.session().machine().returned(), 0);
        for (const char *key : {"CredOut", "CredPlayed", "CredWon"})
            QCOMPARE(b.meter(key), QStringLiteral("0"));
    }

    // After twelve games the last ten are kept, oldest first, and they survive a restart.
    void historyKeepsTheLastTen()
    {
        const Tops outcomes[] = {Outcome::NoWin, Outcome::Line1Pays2, Outcome::Line1Pays5};
        {
            Game a;
            a.session().addCredits(1000);
            for (int game = 0; game < 12; ++game) {
                a.play(outcomes[game % 3], 1 + game % 2);
                a.countUp();
            }
        }
        Game b;
        const QList<GameRecord> &h = b.session().accounts().history();
        QCOMPARE(h.size(), 10);
        for (int i = 0; i < 10; ++i) {
            const int game = i + 2;
            QCOMPARE(h[i].bet, int(game % 2 ? 2 : 1));
            const qint32 perCredit[] = {0, 2, 5};
            QCOMPARE(h[i].total, perCredit[game % 3] * h[i].bet);
            QCOMPARE(h[i].lineWins[0], h[i].total);
            if (i > 0)
                QVERIFY(h[i - 1].time <= h[i].time);
        }
    }

    // The recall screen draws a game's reel window with the game's own reels: it is the
    // picture the player saw at the end of that game, lines and all.
    void recallShowsTheGameAsItEnded()
    {
        Game g;
        g.session().addCredits(1000);
        g.clickLines(5);
        g.play(Outcome::Lines1289, 1);
        g.s().reelWindow->repaintAll();
        const QImage seen = g.s().reelWindow->rendition(1.0);
        g.countUp();
        g.play(Outcome::NoWin, 2);
        g.countUp();

        const QList<GameRecord> &h = g.session().accounts().history();
        QCOMPARE(h.size(), 2);
        QCOMPARE(GameRecall::reelWindow(sharedArtwork(), h[0]), seen);

        g.s().menuButton->click();
        auto *historyButton = g.menu().findChild<QPushButton *>(QStringLiteral("historyButton"));
        QVERIFY(historyButton && historyButton->isVisible());
        historyButton->click();
        auto *dialog = g.view.findChild<GameHistoryDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        auto *figures = dialog->findChild<QLabel *>(QStringLiteral("figures"));
        QCOMPARE(dialog->shownIndex(), 0); // the newest first
        QVERIFY(figures->text().contains(QStringLiteral("10 lines at 2 a line")));
        dialog->findChild<QPushButton *>(QStringLiteral("previousButton"))->click();
        QCOMPARE(dialog->shownIndex(), 1);
        QVERIFY(figures->text().contains(QStringLiteral("Line 1 won 20")));
        QVERIFY(figures->text().contains(QStringLiteral("Line 8 won 5")));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("previousButton"))->isEnabled());
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("reelWindow"))->pixmap().isNull());
    }

    // A restart shows the last game as the player left it: its reel window, its lines and bet,
    // its winning lines, and the double-up offer that stood.
    void restartShowsTheLastGame()
    {
        QImage seen;
        {
            Game a;
            a.session().addCredits(1000);
            a.clickLines(5);               // 10 lines
            a.play(Outcome::Lines1289, 2); // 2 a line: lines 1, 2, 8 and 9 win
            a.countUp();
            a.s().reelWindow->repaintAll();
            seen = a.s().reelWindow->rendition(1.0);
            QVERIFY(a.s().doubleUpButton->isVisible());
            QCOMPARE(a.s().stakeValue->text(), QStringLiteral("20"));
        }
        Game b;
        b.s().reelWindow->repaintAll();
        const MachineState &m = b.session().machine();
        QCOMPARE(m.values().linesPlayed, 10);
        QCOMPARE(m.values().betPerLine, 2);
        QCOMPARE(b.s().stakeValue->text(), QStringLiteral("20")); // the Bet figure as it was
        for (int line = 1; line <= 10; ++line)
            QCOMPARE(b.lineDrawn(line), line == 1 || line == 2 || line == 8 || line == 9);
        QCOMPARE(b.s().reelWindow->rendition(1.0), seen);
        QVERIFY(b.s().doubleUpButton->isVisible());
        QVERIFY(b.session().beginDoubleUp());
        QCOMPARE(b.session().doubleUp().amount(), qint32(m.amountInGamble()));
        QCOMPARE(b.session().doubleUp().amount(), 74);
    }

    // An open Game History shows a game as soon as it ends; a Percent game is worded as played.
    void openHistoryFollowsNewGames()
    {
        Game g;
        QVERIFY(g.session().setGameType(-1));
        g.s().menuButton->click();
        g.menu().findChild<QPushButton *>(QStringLiteral("historyButton"))->click();
        auto *dialog = g.view.findChild<GameHistoryDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        auto *figures = dialog->findChild<QLabel *>(QStringLiteral("figures"));
        QVERIFY(figures->text().isEmpty());
        g.play(Outcome::NoWin, 2);
        QVERIFY2(figures->text().contains(QStringLiteral("1 lines at 2 a line: played 2")),
                 qPrintable(figures->text()));
        QVERIFY(!figures->text().contains(QStringLiteral("staked")));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("position"))->text().contains(QStringLiteral("of 1")));
    }

    // A store that fails is on the main screen, naming the folder and the reason, until a
    // write succeeds; a notice that goes by itself does not take it away.
    void failingStoreStaysOnShow()
    {
        Game g;
        QVERIFY(g.session().addCredits(1000));
        // Nothing can be renamed over a folder.
        QVERIFY(QFile::remove(MachineStore::filePath()));
        QVERIFY(QDir().mkdir(MachineStore::filePath()));
        QVERIFY(!g.session().addCredits(100));
        const TextLabel *notice = g.s().notice;
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(MachineStore::folder()), qPrintable(notice->text()));
        QVERIFY2(notice->text().contains(QStringLiteral("Is a directory")), qPrintable(notice->text()));
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QVERIFY(!g.session().spinning());
        // It stays past a notice's time: it is not a notice that goes by itself.
        g.clock.advanceMs(GameSession::NoticeMs + 1);
        QVERIFY(notice->isVisible());

        QVERIFY(QDir().rmdir(MachineStore::filePath()));
        QVERIFY(g.session().storeNow());
        QVERIFY(!notice->isVisible());
        g.clickBet(1);
        QVERIFY(g.session().spinning());
    }

    // The double-up covers the main screen's notice, so a store that fails there is said
    // on the double-up screen, and its guesses wait until a write succeeds.
    void failingStoreShowsOnTheDoubleUp()
    {
        Game g;
        QVERIFY(g.session().addCredits(1000));
        g.play(Outcome::Line1Pays5);
        finish(g);
        g.s().doubleUpButton->click();
        DoubleUpScreen &d = g.doubleUp();
        QVERIFY(d.isShown());
        const auto *problem = qobject_cast<TextLabel *>(d.control(QStringLiteral("storeProblem")));
        QVERIFY(problem);
        QVERIFY(!problem->isVisible());

        QVERIFY(QFile::remove(MachineStore::filePath()));
        QVERIFY(QDir().mkdir(MachineStore::filePath()));
        QVERIFY(!g.session().storeNow());
        QVERIFY(problem->isVisible());
        QVERIFY2(problem->text().contains(MachineStore::folder()), qPrintable(problem->text()));
        g.random.push(0.6);
        d.guessColour(1);
        QCOMPARE(d.gamble().step(), DoubleUpGamble::Step::Choosing); // refused: its outcome could not be kept

        QVERIFY(QDir().rmdir(MachineStore::filePath()));
        QVERIFY(g.session().storeNow());
        QVERIFY(!problem->isVisible());
        d.guessColour(1);
        QCOMPARE(d.gamble().step(), DoubleUpGamble::Step::Revealing);
    }

private:
    // Puts the in meter back as it was before the last add, as a kill right after the
    // machine's file was written would leave it.
    void rollBackTheInMeter()
    {
        QSettings meters(SettingsStore::filePath(StoredSettings::MetersApplication), QSettings::IniFormat);
        meters.setValue(QStringLiteral("meters/CredIn"), QStringLiteral("0"));
        meters.sync();
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
