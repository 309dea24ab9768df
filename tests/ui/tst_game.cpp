// SPDX-License-Identifier: MIT
#include "support/gamefixture.h"

#include "rules/paylines.h"
#include "ui/dialogs/playermenu.h"
#include "ui/dialogs/statisticswindow.h"
#include "ui/screens/mainlayout.h"
#include "ui/screens/winlinestrokes.h"
#include "ui/stage/stageaccess.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

// Plays whole games on the main screen and compares what the player sees with what the session
// holds and what is stored. A test scripts the reel result first, then clicks a bet or autoplay,
// then steps through the spin, the pause after it and the count-up, checking captions, meters,
// line plates and reel pixels between the steps. That order matters, because which buttons respond
// depends on the phase the game is in. Each test builds its own game on an emptied store, so
// anything that must already be stored is written before the game is built. The layout table is
// checked by calculation alone, without a game.
class TestGame : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    // Qt Test runs no test function when this check fails, so no test goes on without a valid
    // settings folder.
    void initTestCase() { QVERIFY(m_config.isValid()); }

    // Qt Test calls this before each test function and again before each data row, so the rows of
    // a table do not see one another's meters.
    void init()
    {
        m_config.clear(); // every test starts with nothing stored
    }

    void startsReadyForOneLineAtOne()
    {
        Game g;
        QCOMPARE(g.s().balanceTitle->text(), QStringLiteral("Credits"));
        for (TextLabel *l : {g.s().balanceValue, g.s().stakeValue, g.s().winValue})
            QCOMPARE(l->text(), QStringLiteral("0"));
        QVERIFY(g.s().winValue->isVisible());
        for (TextLabel *l :
             {g.s().returnTitle, g.s().returnValue, g.s().percentTitle, g.s().percentValue, g.s().percentSign})
            QVERIFY(!l->isVisible());
        QCOMPARE(g.session().machine().values().linesPlayed, int(1));
        QCOMPARE(g.session().machine().values().betPerLine, int(1));
        QVERIFY(g.session().machine().readyToPlay());
        QVERIFY(!g.session().machine().autoPlayOn());
        QVERIFY(!g.session().spinning());
        QVERIFY(!g.s().doubleUpButton->isVisible());
        // The button of the line count in force is disabled; one line is in force at the start, so
        // it is the first button.
        QVERIFY(!g.s().lineButtons[1]->isEnabled());
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(g.s().linePlates[i]->isVisible(), i == 4);
        QCOMPARE(g.s().linePlates[4]->pos(), QPointF(0, 278));
        QCOMPARE(g.s().linePlates[4]->picture().toImage(), g.s().platePictures[1].toImage());
    }

    // With nothing to play with, the notice line says where credits come from, in words a
    // screen reader reads too; it goes once there are credits, and the Percent type needs none.
    void noCreditsSaysWhereCreditsComeFrom()
    {
        Game g;
        const TextLabel *notice = g.s().notice;
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(QStringLiteral("Add Credits")), qPrintable(notice->text()));
        QVERIFY2(notice->text().contains(QStringLiteral("MENU")), qPrintable(notice->text()));
        QCOMPARE(StageAccess::role(notice), StageAccess::Role::Label);
        QCOMPARE(StageAccess::name(notice), notice->text());

        g.session().addCredits(100);
        QVERIFY(!notice->isVisible());
        g.play(Outcome::NoWin);
        QVERIFY(!notice->isVisible()); // 99 left
        // Taking out the remaining 99 empties the balance, and the notice must return at once,
        // without waiting for another bet to be refused.
        QVERIFY(g.session().takeOutCredits());
        QVERIFY(notice->isVisible());
        QVERIFY(g.session().setGameType(-1));
        QVERIFY(!notice->isVisible());
    }

    void gameTypeSwitch_data()
    {
        // The caption and the percent column follow from whether the type is -1; the last row
        // feeds in 1 to show that a value which is neither -1 nor 0 is accepted and treated as
        // Credits.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("percentShown");
        QTest::newRow("percent") << -1 << "Played" << true;
        QTest::newRow("credits") << 0 << "Credits" << false;
        QTest::newRow("any other value is credits") << 1 << "Credits" << false;
    }

    void gameTypeSwitch()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(bool, percentShown);
        Game g;
        // The captions already read 0 in a new game, so they are first filled with 77; only a
        // switch that really writes them can bring the zeros back. The two Credits rows show that
        // this also happens when the type does not change.
        for (TextLabel *l :
             {g.s().balanceValue, g.s().stakeValue, g.s().winValue, g.s().returnValue, g.s().percentValue})
            l->setText(QStringLiteral("77"));
        g.session().setGameType(int(type));
        QCOMPARE(g.s().balanceTitle->text(), caption);
        // The machine keeps the normalised type: asked for 1, it holds 0.
        QCOMPARE(g.session().machine().values().gameType, int(percentShown ? -1 : 0));
        for (TextLabel *l :
             {g.s().balanceValue, g.s().stakeValue, g.s().winValue, g.s().returnValue, g.s().percentValue})
            QCOMPARE(l->text(), QStringLiteral("0"));
        for (TextLabel *l :
             {g.s().returnTitle, g.s().returnValue, g.s().percentTitle, g.s().percentValue, g.s().percentSign})
            QCOMPARE(l->isVisible(), percentShown);
        QVERIFY(g.s().balanceValue->isVisible());
        QVERIFY(g.s().winValue->isVisible());
    }

    // The last win stays in view between games; a game hides it while it runs and shows it
    // again only when it wins.
    void winShownBetweenGames()
    {
        Game g;
        g.session().addCredits(100);
        QVERIFY(g.s().winValue->isVisible());
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QVERIFY(!g.s().winValue->isVisible());
        // The end of the spin and of the pause are both passed before looking again, since the win
        // caption could come back at either; without a win it stays hidden.
        g.spin();
        g.endPause();
        QVERIFY(!g.s().winValue->isVisible());
        QVERIFY(g.session().setGameType(-1)); // a switch neither shows nor hides it
        QVERIFY(!g.s().winValue->isVisible());
        g.play(Outcome::Line1Pays2);
        QVERIFY(g.s().winValue->isVisible());
        QCOMPARE(g.s().winValue->text(), QStringLiteral("2"));
        // The count-up has to end first, because a change of type is refused while a win is being
        // counted.
        g.countUp();
        QVERIFY(g.session().setGameType(0));
        QVERIFY(g.s().winValue->isVisible());
        QCOMPARE(g.s().winValue->text(), QStringLiteral("0"));
    }

    void creditsGameTakesTheStakeAndPaysAtTheNextStart()
    {
        // Ten lines at 1 credit stake exactly the 10 credits added, so this is also the limit
        // case: a balance equal to the stake is enough, and leaves 0.
        Game g;
        g.clickLines(5); // 10 lines
        g.session().addCredits(10);
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QVERIFY(g.session().spinning());
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("0"));
        QCOMPARE(g.s().stakeValue->text(), QStringLiteral("10"));
        // The played meter and the games count move when the game starts, so both are checked
        // while the reels still turn.
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("10"));
        // A games count that has been written reads back with a leading space, while one that was
        // never written reads as plain "0".
        QCOMPARE(g.games(), QStringLiteral(" 1"));
        QCOMPARE(g.spin(), 200); // 50 symbols of four steps on the longest reel
        // Stopped reels do not make the machine ready; it becomes ready only when the pause after
        // them has ended.
        QVERIFY(!g.session().machine().readyToPlay());
        g.endPause();
        QVERIFY(g.session().machine().readyToPlay());
        QVERIFY(g.sound.played.filter("FW-Win").isEmpty());
        QVERIFY(!g.s().winValue->isVisible());
        QVERIFY(!g.s().doubleUpButton->isVisible());

        // Nothing left to stake: the menu opens and autoplay goes off.
        g.s().autoPlayButton->click();
        QVERIFY(!g.session().machine().autoPlayOn());
        QVERIFY(g.menuShown());
        QCOMPARE(g.games(), QStringLiteral(" 1"));
    }

    void pendingWinIsCollectedBeforeTheBalanceCheck()
    {
        // Leaves a balance of 0 and an uncollected win of 50, stored before the game is built so
        // that it starts with them. The stake of 10 is covered only if the win is collected first:
        // 0 + 50 - 10 = 40. Were the balance checked first, the bet would be refused.
        storeCredits(0, 50);
        Game g;
        g.clickLines(5);
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("40"));
        QCOMPARE(g.s().winValue->text(), QStringLiteral("0"));
        QCOMPARE(g.meter("CredWon"), QStringLiteral("50"));
        QVERIFY(g.session().spinning());
    }

    // Ten lines at 1 need 10 credits and only 5 are there. A refused bet must leave no trace: no
    // partial stake, no change of the stake caption, no counted game, and nothing on the played
    // meter.
    void shortBalanceStartsNothing()
    {
        Game g;
        g.clickLines(5);
        g.session().addCredits(5);
        g.clickBet(1);
        QVERIFY(!g.session().spinning());
        QVERIFY(g.menuShown());
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("5"));
        QCOMPARE(g.s().stakeValue->text(), QStringLiteral("0"));
        QCOMPARE(g.games(), QStringLiteral("0"));
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("0"));
    }

    void winIsShownCountedAndOffered()
    {
        Game g;
        g.session().addCredits(100);
        g.play(Outcome::Line1Pays5, 4); // 1 line at 10: cherries, cherries pay 50
        QCOMPARE(g.session().machine().doubleUpStake(), 50);
        QCOMPARE(g.s().winValue->text(), QStringLiteral("50"));
        QVERIFY(g.s().winValue->isVisible());
        QVERIFY(g.s().doubleUpButton->isVisible());
        // Asking the filtered list for value(0) gives an empty string when no win sound was
        // played, so the comparison fails cleanly instead of reading past the end of the list.
        QCOMPARE(g.sound.played.filter("FW-Win").value(0), QStringLiteral("FW-Win.wav"));
        QCOMPARE(g.session().machine().countUpRemaining(), 50);
        QVERIFY(g.session().machine().readyToPlay());
        QVERIFY(g.lineDrawn(1));
        // The balance is 100 - 10 = 90: the win of 50 is on show but not yet paid.
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("90"));

        // During the count-up a start request collects the win but starts nothing, and the
        // double-up offer goes with it so the same win cannot be staked after being paid.
        g.s().autoPlayButton->click();
        // Collecting brings the balance to 90 + 50 = 140. No second stake has been taken, which
        // shows that no game started.
        QVERIFY(!g.session().spinning());
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("140"));
        QCOMPARE(g.s().winValue->text(), QStringLiteral("0"));
        QVERIFY(!g.s().doubleUpButton->isVisible());
        QCOMPARE(g.session().machine().doubleUpStake(), 0);
        QCOMPARE(g.meter("CredWon"), QStringLiteral("50"));

        // Autoplay waits for the count-up, then starts the next game on a poll tick.
        g.due();
        // A poll during the count-up must start nothing; only the poll after its end may begin the
        // next game, and that game also removes the drawn winning line.
        QVERIFY(!g.session().spinning());
        g.countUp();
        g.due();
        QVERIFY(g.session().spinning());
        QVERIFY(!g.lineDrawn(1));
        QCOMPARE(g.spin(), 200);
    }

    // In the Percent type the balance caption adds up stakes instead of spending credits: 3 lines
    // at 2 make 6 played. A return of 4 on 6 is 66.67 percent, shown to 15 significant digits. The
    // four credit meters stay at 0 throughout.
    void percentGamesAddTheStakeWithoutABalance()
    {
        Game g;
        g.session().setGameType(-1);
        g.clickLines(2);                // 3 lines
        g.play(Outcome::Line1Pays2, 2); // 2 per line: the win is 4
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("6"));
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("0"));
        QCOMPARE(g.s().winValue->text(), QStringLiteral("4"));
        g.countUp();
        QCOMPARE(g.s().returnValue->text(), QStringLiteral("4"));
        QCOMPARE(g.s().percentValue->text(), QStringLiteral("66.6666666666667"));
        for (const char *key : {"CredIn", "CredOut", "CredPlayed", "CredWon"})
            QCOMPARE(g.meter(key), QStringLiteral("0"));
    }

    // Requests while a repaint is pending join it rather than putting it off.
    // The first frame is the whole main screen as it stays: the reels in their window, the
    // buttons and captions; nothing is drawn later that the first frame lacked.
    void firstFrameIsTheWholeScreen()
    {
        Game g;
        QImage first;
        // The grab is put off to the next turn of the event loop, so the view is not drawn again
        // from inside the signal that reports its first frame.
        connect(&g.view, &StageView::firstFrameDrawn, &g.view,
                [&] { QTimer::singleShot(0, &g.view, [&] { first = g.view.viewport()->grab().toImage(); }); });
        g.view.resize(1024, 768);
        g.view.show();
        QTRY_VERIFY(!first.isNull());
        // Gives anything drawn late time to appear; the second picture would then differ from the
        // first.
        QTest::qWait(100);
        const QImage settled = g.view.viewport()->grab().toImage();
        QCOMPARE(first, settled);
        // The reel window holds pictures, not its bare ground.
        const QRect reels = g.view.mapFromScene(g.s().reelWindow->sceneBoundingRect()).boundingRect();
        const QImage window = first.copy(reels.adjusted(4, 4, -4, -4));
        QSet<QRgb> colours;
        for (int y = 0; y < window.height(); y += 7)
            for (int x = 0; x < window.width(); x += 7)
                colours.insert(window.pixel(x, y));
        // Every seventh pixel in both directions is sampled. A plain ground would give only a few
        // colours, so more than 20 means that the symbols are there.
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    }

    // A long percentage stays in its 62-pixel box at x 523, clear of the "%" at x 600.
    void percentKeepsToItsBox()
    {
        Game g;
        g.session().setGameType(-1);
        g.clickLines(2); // 3 lines
        g.play(Outcome::Line1Pays2, 2);
        g.countUp();
        QCOMPARE(g.s().percentValue->text(), QStringLiteral("66.6666666666667"));
        const QRectF shown = g.s().percentValue->sceneBoundingRect();
        // The box is given in the label's own coordinates and mapped to the scene, so both
        // rectangles are compared in the same system.
        const QRectF box = g.s().percentValue->mapRectToScene(QRectF(0, 0, 62, 24));
        QVERIFY2(box.contains(shown), qPrintable(QStringLiteral("%1 wide").arg(shown.width())));
        QVERIFY(shown.right() < g.s().percentSign->sceneBoundingRect().left());
        // What is drawn is cut at the box: no pixel of the value lands right of it.
        QImage picture(800, 600, QImage::Format_RGB32);
        // A QImage created from a size alone has undefined contents, so it is filled before
        // anything is painted on it.
        picture.fill(Qt::black);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&picture);
            // The sign stands at x 600, inside the strip searched below, and would be taken for
            // ink of the value.
            g.s().percentSign->setVisible(false);
            g.s().scene()->render(&p, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
        }
        // QRect::right() is the last column inside the box, 584 for a box from 523 that is 62
        // wide, so the search runs from 586 to 639. Each pixel is compared with the one at 639 in
        // its own row, which relies on the ground having one colour along that row.
        const QRect beyond = box.toAlignedRect();
        for (int y = beyond.top(); y <= beyond.bottom(); ++y)
            for (int x = beyond.right() + 2; x < 640; ++x)
                QVERIFY2(picture.pixel(x, y) == picture.pixel(639, y),
                         qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
    }

    void winOnUnplayedLineIsNotDrawn()
    {
        Game g;
        g.session().setGameType(-1);
        g.clickLines(3); // 5 lines
        g.play(Outcome::Line6Pays2);
        QCOMPARE(g.session().outcome().perCredit[5], int(2));
        QCOMPARE(g.session().outcome().credits[5], 0);
        QCOMPARE(g.session().machine().doubleUpStake(), 0);
        QVERIFY(!g.lineDrawn(6));
        QVERIFY(!g.s().doubleUpButton->isVisible());
        QCOMPARE(g.session().machine().countUpRemaining(), 0);
    }

    void buttonsRefuseWhileAGameRuns()
    {
        Game g;
        g.session().setGameType(-1);
        // A winning game is scripted so that the test also passes through a count-up, where the
        // rules differ from those of the spin and the pause.
        g.script(Outcome::Line1Pays5);
        g.clickBet(1);
        const QImage betPicture = g.s().betButtons[1]->picture().toImage();
        // Clicks controls that must not respond in the current phase and checks that bet, lines,
        // pictures, menu and balance are as before. The balance of 1 is the single credit played
        // in the Percent type. A failed check inside the lambda leaves only the lambda, but the
        // test is still marked as failed, with the phase named in the message for the checks that
        // carry one.
        auto nothingChanges = [&](const char *when) {
            g.clickBet(5);
            g.clickLines(5);
            g.s().menuButton->click();
            g.s().quitButton->click();
            QVERIFY2(g.session().machine().values().betPerLine == 1, when);
            QVERIFY2(g.session().machine().values().linesPlayed == 1, when);
            QVERIFY2(g.s().betButtons[1]->picture().toImage() == betPicture, when);
            QVERIFY2(g.s().betButtons[5]->picture().toImage() == g.s().betPictures[5].toImage(), when);
            QVERIFY2(!g.menuShown(), when);
            QCOMPARE(g.s().balanceValue->text(), QStringLiteral("1"));
        };
        nothingChanges("spinning");
        g.s().scoreCardButton->click(); // would block until closed if it opened
        QVERIFY(!g.scoreCardOpen());
        g.spin();
        nothingChanges("stopped");
        g.endPause();
        QVERIFY(g.session().machine().countUpRemaining() > 0);
        // Counting up: bets still refuse, lines work, the menu opens.
        g.clickBet(5);
        QCOMPARE(g.session().machine().values().betPerLine, int(1));
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("1"));
        g.clickLines(4);
        QCOMPARE(g.session().machine().values().linesPlayed, int(7));
        g.s().menuButton->click();
        QVERIFY(g.menuShown());
        bool seen = false;
        // The click below does not return until the scorecard closes, so the look at it and the
        // closing are queued beforehand and run inside that blocking call. The scene is compared
        // because the scorecard takes the main screen's place in the view.
        QTimer::singleShot(0, this, [&] {
            seen = g.scoreCardOpen() && g.view.scene() != g.s().scene();
            g.view.closeBlocking();
        });
        g.s().scoreCardButton->click();
        QVERIFY(seen);
        QVERIFY(!g.scoreCardOpen());
        QCOMPARE(g.view.scene(), g.s().scene());
    }

    // The Player Menu's "Statistics" opens the window over the game, once however often asked.
    void statisticsFromThePlayerMenu()
    {
        Game g;
        g.s().menuButton->click();
        auto *button = g.menu().findChild<QPushButton *>(QStringLiteral("statisticsButton"));
        QVERIFY(button && button->isVisible());
        button->click();
        button->click();
        // The window is a child of the view, so counting the view's children finds a second one if
        // the second click made it.
        const QList<StatisticsWindow *> windows = g.view.findChildren<StatisticsWindow *>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        QCOMPARE(windows.first()->findChild<QLabel *>(QStringLiteral("sessionGames"))->text(), QStringLiteral("0"));
    }

    void autoplaySwitchedOnDuringASpin()
    {
        Game g;
        // With 15 credits and a stake of 10, the game started by hand leaves 5, too little for the
        // next one. Autoplay is therefore refused at the click itself, while the reels still turn.
        g.session().addCredits(15);
        g.clickLines(5);
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QCOMPARE(g.s().balanceValue->text(), QStringLiteral("5"));
        g.s().autoPlayButton->click();
        QVERIFY(!g.session().machine().autoPlayOn()); // the balance is short: menu instead
        QVERIFY(g.menuShown());
        QCOMPARE(g.s().autoPlayButton->picture().toImage(), g.s().autoPlayPicture.toImage());
        QCOMPARE(g.spin() > 0, true); // the spin in progress ends normally
        QVERIFY(!g.session().spinning());
    }

    void autoplayRunsUntilTheBalanceIsShort()
    {
        Game g;
        g.session().addCredits(3);
        // Setting the type sets the balance back to 0 even though the type stays the same, so the
        // games below are played with 3 credits and not with 6.
        g.session().setGameType(0);
        g.session().addCredits(3);
        for (int game = 0; game < 3; ++game)
            g.script(Outcome::NoWin);
        g.s().autoPlayButton->click();
        QVERIFY(g.session().machine().autoPlayOn());
        QCOMPARE(g.s().autoPlayButton->picture().toImage(), g.s().autoPlayStopPicture.toImage());
        // The click on autoplay has already started the first game, so the count begins at 1. The
        // balance goes from 3 to 2, 1 and 0, and the poll after the third game finds nothing to
        // stake, switches autoplay off and opens the menu. The limit of 10 keeps the loop from
        // running on if autoplay never stops.
        int games = 1;
        while (g.session().machine().autoPlayOn() && games < 10) {
            g.spin();
            g.due(); // stopped: no new game yet
            QVERIFY(!g.session().spinning());
            g.endPause();
            g.due();
            if (g.session().spinning())
                ++games;
        }
        QCOMPARE(games, 3);
        QVERIFY(!g.session().machine().autoPlayOn());
        QVERIFY(g.menuShown());
        QCOMPARE(g.games(), QStringLiteral(" 3"));
    }

    // A played line's plate shows its lit picture, the others their dark one.
    static bool plateLit(Game &g, int line)
    {
        // Marker slots count from 0 and plates from 1. Comparing cache keys asks whether the plate
        // holds the very same pixmap, which is quicker than comparing pixels but would not match
        // an equal picture painted separately.
        const ImageItem *plate = g.s().linePlates[PayLines::line(line).markerSlot + 1];
        return plate->picture().cacheKey() == g.s().platePictures[line].cacheKey();
    }

    void markersFollowTheLines()
    {
        Game g;
        g.clickLines(4); // 7 lines
        QSet<int> shown;
        for (int i = 1; i <= 20; ++i)
            if (g.s().linePlates[i]->isVisible())
                shown << i;
        QCOMPARE(shown, (QSet<int> {4, 2, 18, 6, 10, 12, 8}));
        QCOMPARE(g.s().linePlates[8]->pos(), QPointF(765, 193));  // line 7
        QCOMPARE(g.s().linePlates[12]->pos(), QPointF(765, 278)); // line 6
        for (int line = 1; line <= 10; ++line)
            QCOMPARE(plateLit(g, line), line <= 7);
        g.clickLines(2); // back to 3
        shown.clear();
        for (int i = 1; i <= 20; ++i)
            if (g.s().linePlates[i]->isVisible())
                shown << i;
        QCOMPARE(shown, (QSet<int> {4, 2, 18}));
        for (int line = 1; line <= 10; ++line)
            QCOMPARE(plateLit(g, line), line <= 3);
        QVERIFY(!g.s().lineButtons[2]->isEnabled());
        QVERIFY(g.s().lineButtons[4]->isEnabled());
    }

    void winningStrokesOnTheReels()
    {
        Game g;
        g.session().setGameType(-1);
        g.clickLines(5);
        g.play(Outcome::Lines1289);
        const QImage target = g.s().reelWindow->rendition(1.0);
        const QRgb green = WinLineStrokes::colour(2);
        const QRgb blue = WinLineStrokes::colour(8);
        QCOMPARE(green, qRgb(70, 255, 3));
        QCOMPARE(blue, qRgb(0, 98, 237));
        // The window is 384 pixels high with three rows of 128, so the rows have their middles
        // near 64, 192 and 320. A stroke 7 pixels wide centred on 64 covers 61 to 67, and the two
        // outermost of these are checked next.
        QCOMPARE(target.pixel(200, 64), green);     // line 2, top row of the gold half
        QCOMPARE(target.pixel(200, 64 - 3), green); // 7 pixels wide
        QCOMPARE(target.pixel(200, 64 + 3), green);
        QCOMPARE(target.pixel(500, 320), blue);   // line 8, bottom row of the silver half
        QCOMPARE(target.pixel(200, 191), green);  // line 1
        QVERIFY(target.pixel(200, 320) != green); // line 3 did not win

        // A repaint brings back the same reels and strokes.
        g.s().reelWindow->repaintAll();
        QCOMPARE(g.s().reelWindow->rendition(1.0), target);

        // The next game paints the strokes out before the reels move.
        g.countUp();
        g.script(Outcome::NoWin);
        g.clickBet(1);
        QCOMPARE(g.s().reelWindow->rendition(1.0).pixel(200, 64), qRgb(64, 64, 64));
        QVERIFY(!g.lineDrawn(2));
    }

    void layoutTables_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("container");
        QTest::addColumn<QPoint>("autoPlay");
        QTest::addColumn<QPoint>("scoreCard");
        QTest::addColumn<QPoint>("quit");
        QTest::newRow("800x600") << QSize(800, 600) << QPoint(0, 0) << QPoint(718, 0) << QPoint(718, 542)
                                 << QPoint(718, 570);
        // The playing area is centred: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. The three
        // corner buttons keep their distance from the right edge, 82 pixels in both rows, and the
        // lower two also theirs from the bottom, 58 and 30.
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(112, 84) << QPoint(942, 0) << QPoint(942, 710)
                                  << QPoint(942, 738);
    }

    void layoutTables()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, container);
        QFETCH(QPoint, autoPlay);
        QFETCH(QPoint, scoreCard);
        QFETCH(QPoint, quit);
        const MainLayout l = MainLayout::compute(screen.width(), screen.height());
        QCOMPARE(l.playingArea, QRect(container, QSize(800, 600)));
        QCOMPARE(l.reelWindow, QRect(36, 108, 728, 384));
        // The buttons count from 1, so the first entry is only a filler. The reel window and these
        // buttons have the same coordinates in both rows, whatever the screen size.
        const int lefts[6] = {0, 160, 260, 360, 460, 560};
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(l.lineButtons[i], QRect(lefts[i], 493, 80, 55));
            QCOMPARE(l.betButtons[i], QRect(lefts[i], 548, 80, 53));
        }
        QCOMPARE(l.doubleUpButton, QRect(35, 510, 100, 72));
        QCOMPARE(l.autoPlayButton, QRect(autoPlay, QSize(80, 33)));
        QCOMPARE(l.scoreCardButton, QRect(scoreCard, QSize(80, 28)));
        QCOMPARE(l.quitButton, QRect(quit, QSize(80, 28)));
    }

    // Checks that the controls on the built screen really stand where the layout puts them for 800
    // by 600. Font sizes are in pixels: 18 points at 96 dots per inch are 18 * 96 / 72 = 24.
    void screenPlacesItsControls()
    {
        Game g;
        QCOMPARE(g.s().reelWindow->scenePos(), QPointF(36, 108));
        QCOMPARE(g.s().betButtons[3]->scenePos(), QPointF(360, 548));
        QCOMPARE(g.s().autoPlayButton->scenePos(), QPointF(718, 0));
        QCOMPARE(g.s().menuButton->scenePos(), QPointF(726, 83));
        QCOMPARE(g.s().stakeTitle->font().pixelSize(), 24);   // 18 pt at 96 dpi
        QCOMPARE(g.s().balanceValue->font().pixelSize(), 18); // 13.5 pt
        QCOMPARE(g.view.logicalSize(), QSize(800, 600));
    }

    void quitOnlyWhenReady()
    {
        Game g;
        int unloads = 0;
        // Counts the requests to quit, so the test sees both that none is sent during a spin and
        // that exactly one is sent afterwards.
        connect(&g.navigator(), &GameNavigator::quitRequested, this, [&] { ++unloads; });
        g.session().setGameType(-1);
        g.script(Outcome::NoWin);
        g.clickBet(1);
        g.s().quitButton->click();
        QCOMPARE(unloads, 0);
        g.spin();
        // A game without a win has no count-up, so the machine is ready as soon as this pause is
        // over.
        g.endPause();
        g.s().quitButton->click();
        QCOMPARE(unloads, 1);
    }
};

// Supplies main() with an application object for the widgets. The include after it is needed
// because a Q_OBJECT class defined in a source file has its generated code compiled in here.
QTEST_MAIN(TestGame)
#include "tst_game.moc"
