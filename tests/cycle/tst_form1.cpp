// SPDX-License-Identifier: MIT
#include "support/gamefixture.h"

#include "accounting/frmmenu.h"
#include "presentation/mainlayout.h"
#include "presentation/winlines.h"

#include <QApplication>
#include <QTemporaryDir>

// Plays the main game form from start to quit by calling its click and timer handlers directly, so
// no test waits for real reels. A test scripts the outcome before the bet that uses it, runs the
// spin, and then lets the end-of-game tick settle the result and begin any count-up. The order
// matters, because the form accepts or refuses clicks by the stage it is in. Results are read from
// the captions, the stored meters and the pictures on the screen, and the layout calculation is
// checked apart from the game.
class TestForm1 : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
    }

    void init()
    {
        m_config.clear(); // every test starts with nothing stored
    }

    void startsReadyForOneLineAtOne()
    {
        Game g;
        QCOMPARE(g.s().Label5->text(), QStringLiteral("Credits"));
        for (TextLabel *l : {g.s().played, g.s().lblBetValue, g.s().lblWonValue})
            QCOMPARE(l->text(), QStringLiteral("0"));
        for (TextLabel *l : {g.s().Label8, g.s().scored, g.s().Label9, g.s().percent, g.s().Label1})
            QVERIFY(!l->isVisible());
        QCOMPARE(g.form.values().LinesPlayed, qint16(1));
        QCOMPARE(g.form.values().BetPerLine, qint16(1));
        QVERIFY(g.form.ReadyToPlay());
        QVERIFY(g.form.KeepPolling());
        QVERIFY(!g.form.AutoPlayOn());
        QVERIFY(!g.form.ReelTimer().Enabled());
        QVERIFY(!g.s().cmdDoubleUp->isVisible());
        // The button of the current choice is disabled, and the game starts on one line.
        QVERIFY(!g.s().cmdPlayLines[1]->isEnabled());
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(g.s().imgPay[i]->isVisible(), i == 4);
        QCOMPARE(g.s().imgPay[4]->pos(), QPointF(0, 278));
        QCOMPARE(g.s().imgPay[4]->picture().toImage(), g.s().imgPayEnabled[1].toImage());
    }

    void gameTypeSwitch_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("percentShown");
        QTest::newRow("percent") << -1 << "Played" << true;
        QTest::newRow("credits") << 0 << "Credits" << false;
        // Only -1 selects the percent game. A 1 is not kept either, and GameType then reads 0.
        QTest::newRow("any other value is credits") << 1 << "Credits" << false;
    }

    void gameTypeSwitch()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(bool, percentShown);
        Game g;
        // Filled with 77 first, so that the zeros below prove the switch resets them.
        for (TextLabel *l : {g.s().played, g.s().lblBetValue, g.s().lblWonValue, g.s().scored, g.s().percent})
            l->setText(QStringLiteral("77"));
        g.form.SetGameType(qint16(type));
        QCOMPARE(g.s().Label5->text(), caption);
        QCOMPARE(g.form.values().GameType, qint16(percentShown ? -1 : 0));
        for (TextLabel *l : {g.s().played, g.s().lblBetValue, g.s().lblWonValue, g.s().scored, g.s().percent})
            QCOMPARE(l->text(), QStringLiteral("0"));
        for (TextLabel *l : {g.s().Label8, g.s().scored, g.s().Label9, g.s().percent, g.s().Label1})
            QCOMPARE(l->isVisible(), percentShown);
        QVERIFY(g.s().played->isVisible());
    }

    void creditsGameTakesTheStakeAndPaysAtTheNextStart()
    {
        Game g;
        // The five line buttons stand for 1, 3, 5, 7 and 10 lines.
        g.form.cmdPlayLinesClick(5); // 10 lines
        g.s().played->setText(QStringLiteral("10"));
        g.script(Outcome::NoWin);
        g.form.cmdBetClick(1);
        QVERIFY(g.form.ReelTimer().Enabled());
        // The stake of 10 lines at 1 credit leaves the balance when the reels start, not when they
        // stop.
        QCOMPARE(g.s().played->text(), QStringLiteral("0"));
        QCOMPARE(g.s().lblBetValue->text(), QStringLiteral("10"));
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("10"));
        // The stored count reads "0" before the first game and has a leading space once a game was
        // counted, so the comparisons include the space.
        QCOMPARE(g.games(), QStringLiteral(" 1"));
        // 200 steps; the program's very first poll only takes the clock's reference.
        QCOMPARE(g.spin(), 201);
        // Stopped reels do not finish a game. The form is ready again only after the end-of-game
        // tick, which also settles the win.
        QVERIFY(!g.form.ReadyToPlay());
        g.form.tmrEndOfGameTick();
        QVERIFY(g.form.ReadyToPlay());
        QVERIFY(g.sound.played.filter("FW-Win").isEmpty());
        QVERIFY(!g.s().lblWonValue->isVisible());
        QVERIFY(!g.s().cmdDoubleUp->isVisible());

        // Nothing left to stake: the menu opens and autoplay goes off.
        g.form.AutoPlayClick();
        QVERIFY(!g.form.AutoPlayOn());
        QVERIFY(g.form.menuShown());
        QCOMPARE(g.games(), QStringLiteral(" 1"));
    }

    void pendingWinIsCollectedBeforeTheBalanceCheck()
    {
        Game g;
        g.form.cmdPlayLinesClick(5);
        // The balance is still 0, so the stake of 10 can be paid only out of this win: 0 + 50 - 10
        // leaves 40. If the balance were checked before collecting, the menu would open instead.
        g.s().lblWonValue->setText(QStringLiteral("50"));
        g.script(Outcome::NoWin);
        g.form.cmdBetClick(1);
        QCOMPARE(g.s().played->text(), QStringLiteral("40"));
        QCOMPARE(g.s().lblWonValue->text(), QStringLiteral("0"));
        QCOMPARE(g.meter("CredWon"), QStringLiteral("50"));
        QVERIFY(g.form.ReelTimer().Enabled());
    }

    void shortBalanceStartsNothing()
    {
        Game g;
        g.form.cmdPlayLinesClick(5);
        // The stake would be 10. A refused start must leave no trace: the balance, the bet caption
        // of the last game, the game count and the meter all stay as they were.
        g.s().played->setText(QStringLiteral("5"));
        g.s().lblBetValue->setText(QStringLiteral("3"));
        g.form.cmdBetClick(1);
        QVERIFY(!g.form.ReelTimer().Enabled());
        QVERIFY(g.form.menuShown());
        QCOMPARE(g.s().played->text(), QStringLiteral("5"));
        QCOMPARE(g.s().lblBetValue->text(), QStringLiteral("3"));
        QCOMPARE(g.games(), QStringLiteral("0"));
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("0"));
    }

    void winIsShownCountedAndOffered()
    {
        Game g;
        g.s().played->setText(QStringLiteral("100"));
        g.play(Outcome::Line1Pays5, 4); // 1 line at 10: cherries, cherries pay 50
        QCOMPARE(g.form.DoubUpStake(), 50);
        QCOMPARE(g.s().lblWonValue->text(), QStringLiteral("50"));
        QVERIFY(g.s().lblWonValue->isVisible());
        QVERIFY(g.s().cmdDoubleUp->isVisible());
        QCOMPARE(g.sound.played.filter("FW-Win").value(0), QStringLiteral("FW-Win.wav"));
        QCOMPARE(g.form.CountUpRemaining(), 50);
        // The form already counts as ready while the win is still being counted up, so a start
        // request has to look at the count-up as well.
        QVERIFY(g.form.ReadyToPlay());
        QVERIFY(g.form.winLines().isShown(1));
        QCOMPARE(g.s().played->text(), QStringLiteral("90"));

        // During the count-up a start request collects the win but starts nothing, and the
        // double-up offer goes with it so the same win cannot be staked after being paid.
        g.form.AutoPlayClick();
        QVERIFY(!g.form.ReelTimer().Enabled());
        // The whole win is paid at once, 90 + 50, although the count-up is still running. What
        // remains to be counted is display and not credit.
        QCOMPARE(g.s().played->text(), QStringLiteral("140"));
        QCOMPARE(g.s().lblWonValue->text(), QStringLiteral("0"));
        QVERIFY(!g.s().cmdDoubleUp->isVisible());
        QCOMPARE(g.form.DoubUpStake(), 0);
        QCOMPARE(g.meter("CredWon"), QStringLiteral("50"));

        // Autoplay waits for the count-up, then starts the next game on a poll tick.
        g.form.LowStressPollTick();
        QVERIFY(!g.form.ReelTimer().Enabled());
        g.countUp();
        g.form.LowStressPollTick();
        QVERIFY(g.form.ReelTimer().Enabled());
        QVERIFY(!g.form.winLines().isShown(1));
        QCOMPARE(g.spin(), 200); // a later spin's first poll steps at once
    }

    void countUpSteps_data()
    {
        QTest::addColumn<int>("win");
        QTest::addColumn<QList<qint32>>("steps");
        // The step grows with the win, and the last step takes the rest: 15 is seven steps of 2
        // and one of 1, 25 is twelve of 2 and one of 1, 40 is ten of 4.
        QTest::newRow("5") << 5 << QList<qint32> {1, 1, 1, 1, 1};
        QTest::newRow("15") << 15 << QList<qint32> {2, 2, 2, 2, 2, 2, 2, 1};
        QTest::newRow("25") << 25 << QList<qint32> {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
        QTest::newRow("40") << 40 << QList<qint32> {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    }

    void countUpSteps()
    {
        QFETCH(int, win);
        QFETCH(QList<qint32>, steps);
        Game g;
        // The type is set before the balance, since a switch sets the captions back to 0.
        g.form.SetGameType(-1);
        g.s().played->setText(QStringLiteral("21"));
        g.form.CountUpWins(win);
        QList<qint32> seen;
        int ticks = 0;
        // The limit of 100 ticks keeps a count-up that does not end from hanging the test.
        while (g.form.tmrCountUpWins().isActive() && ticks < 100) {
            const qint64 before = g.num(g.s().scored);
            g.form.tmrCountUpWinsTick();
            ++ticks;
            // Ticks that leave the score alone are not recorded, which is why the closing tick
            // shows up in the tick count but not among the steps.
            if (g.num(g.s().scored) != before)
                seen << qint32(g.num(g.s().scored) - before);
        }
        QCOMPARE(seen, steps);
        QCOMPARE(ticks, steps.size() + 1); // one more tick ends the count-up
        // The percentage is the score over the 21 played, so a win of 5 gives about 23.81.
        QCOMPARE(g.s().percent->text(), CaptionNumber::text(win / 21.0 * 100));
    }

    void percentGamesAddTheStakeWithoutABalance()
    {
        Game g;
        g.form.SetGameType(-1);
        g.form.cmdPlayLinesClick(2); // 3 lines
        g.play(Outcome::Line1Pays2, 2); // 2 per line: the win is 4
        // In this game the caption adds up what was staked, 3 lines at 2, instead of falling as a
        // balance does. The win of 4 over 6 gives the 66.67 percent below.
        QCOMPARE(g.s().played->text(), QStringLiteral("6"));
        QCOMPARE(g.meter("CredPlayed"), QStringLiteral("0"));
        QCOMPARE(g.s().lblWonValue->text(), QStringLiteral("4"));
        g.countUp();
        QCOMPARE(g.s().scored->text(), QStringLiteral("4"));
        QCOMPARE(g.s().percent->text(), QStringLiteral("66.6666666666667"));
        // The credit meters belong to the credits game, so a percent game leaves all four at 0.
        for (const char *key : {"CredIn", "CredOut", "CredPlayed", "CredWon"})
            QCOMPARE(g.meter(key), QStringLiteral("0"));
    }

    void percentWithNothingPlayedStaysShown()
    {
        Game g;
        g.form.SetGameType(-1);
        g.s().percent->setText(QStringLiteral("12.5"));
        // With nothing played the percentage would be a division by zero. The score still grows,
        // but the old percentage is left standing.
        g.s().played->setText(QStringLiteral("0"));
        g.form.CountUpWins(3);
        g.countUp();
        QCOMPARE(g.s().scored->text(), QStringLiteral("3"));
        QCOMPARE(g.s().percent->text(), QStringLiteral("12.5"));
    }

    void winOnUnplayedLineIsNotDrawn()
    {
        Game g;
        g.form.SetGameType(-1);
        g.form.cmdPlayLinesClick(3); // 5 lines
        g.play(Outcome::Line6Pays2);
        // The line's win is worked out even though only 5 lines are played. It must not go
        // further: no stroke, no double-up stake and nothing to count up.
        QCOMPARE(g.form.values().LineWins[6], qint16(2));
        QCOMPARE(g.form.DoubUpStake(), 0);
        QVERIFY(!g.form.winLines().isShown(6));
        QVERIFY(!g.s().cmdDoubleUp->isVisible());
        QCOMPARE(g.form.CountUpRemaining(), 0);
    }

    void buttonsRefuseWhileAGameRuns()
    {
        Game g;
        g.form.SetGameType(-1);
        g.script(Outcome::Line1Pays5);
        g.form.cmdBetClick(1);
        const QImage betPicture = g.s().cmdBet[1]->picture().toImage();
        // Run once while the reels turn and once after they stop, before the end-of-game tick,
        // because both stages must refuse the same clicks. A failed check leaves only the lambda,
        // and the text passed in names the stage.
        auto nothingChanges = [&](const char *when) {
            g.form.cmdBetClick(5);
            g.form.cmdPlayLinesClick(5);
            g.form.Command2Click();
            g.form.QuitCommandClick();
            QVERIFY2(g.form.values().BetPerLine == 1, when);
            QVERIFY2(g.form.values().LinesPlayed == 1, when);
            QVERIFY2(g.s().cmdBet[1]->picture().toImage() == betPicture, when);
            // Bet button 5 must still show its normal picture, as a refused click may not leave it
            // looking pressed.
            QVERIFY2(g.s().cmdBet[5]->picture().toImage() == g.s().imgBet[5].toImage(), when);
            QVERIFY2(!g.form.menuShown(), when);
            QVERIFY2(g.form.KeepPolling(), when);
            QCOMPARE(g.s().played->text(), QStringLiteral("1"));
        };
        nothingChanges("spinning");
        g.form.cmdScoreCardClick(); // would block until closed if it opened
        QVERIFY(!g.form.scoreCardOpen());
        g.spin();
        nothingChanges("stopped");
        g.form.tmrEndOfGameTick();
        QVERIFY(g.form.CountUpRemaining() > 0);
        // Counting up: bets still refuse, lines work, the menu opens.
        g.form.cmdBetClick(5);
        QCOMPARE(g.form.values().BetPerLine, qint16(1));
        QCOMPARE(g.s().played->text(), QStringLiteral("1"));
        g.form.cmdPlayLinesClick(4);
        QCOMPARE(g.form.values().LinesPlayed, qint16(7));
        g.form.Command2Click();
        QVERIFY(g.form.menuShown());
        bool seen = false;
        // Opening the score card blocks until it is closed, so the check is queued beforehand. It
        // runs inside the blocking call, sees the other scene and closes it; otherwise the test
        // would hang here.
        QTimer::singleShot(0, this, [&] {
            seen = g.form.scoreCardOpen() && g.view.scene() != g.s().scene();
            g.view.closeBlocking();
        });
        g.form.cmdScoreCardClick();
        QVERIFY(seen);
        QVERIFY(!g.form.scoreCardOpen());
        QCOMPARE(g.view.scene(), g.s().scene());
    }

    void autoplaySwitchedOnDuringASpin()
    {
        Game g;
        g.s().played->setText(QStringLiteral("15"));
        g.form.cmdPlayLinesClick(5);
        g.script(Outcome::NoWin);
        g.form.cmdBetClick(1);
        QCOMPARE(g.s().played->text(), QStringLiteral("5"));
        g.form.AutoPlayClick();
        // The spin took 10 of the 15 credits, and the 5 left cannot pay for another game.
        QVERIFY(!g.form.AutoPlayOn()); // the balance is short: menu instead
        QVERIFY(g.form.menuShown());
        QCOMPARE(g.s().AutoPlay->picture().toImage(), g.s().imgAutoPlay.toImage());
        QCOMPARE(g.spin() > 0, true); // the spin in progress ends normally
        QVERIFY(!g.form.ReelTimer().Enabled());
    }

    void autoplayRunsUntilTheBalanceIsShort()
    {
        Game g;
        g.s().played->setText(QStringLiteral("3"));
        g.form.SetGameType(0);
        // The switch has just set the caption back to 0, so the balance is entered again.
        g.s().played->setText(QStringLiteral("3"));
        for (int game = 0; game < 3; ++game)
            g.script(Outcome::NoWin);
        g.form.AutoPlayClick();
        QVERIFY(g.form.AutoPlayOn());
        QCOMPARE(g.s().AutoPlay->picture().toImage(), g.s().imgAutoPlayStop.toImage());
        // The click on autoplay starts the first game itself, so the count begins at 1 and the
        // loop adds only those started by a poll.
        int games = 1;
        while (g.form.AutoPlayOn() && games < 10) {
            g.spin();
            g.form.LowStressPollTick(); // stopped: no new game yet
            QVERIFY(!g.form.ReelTimer().Enabled());
            g.form.tmrEndOfGameTick();
            // This poll starts the next game while a credit is left. The balance goes 3, 2, 1, 0
            // with one credit for each start, and at 0 the poll turns autoplay off and opens the
            // menu.
            g.form.LowStressPollTick();
            if (g.form.ReelTimer().Enabled())
                ++games;
        }
        QCOMPARE(games, 3);
        QVERIFY(!g.form.AutoPlayOn());
        QVERIFY(g.form.menuShown());
        QCOMPARE(g.games(), QStringLiteral(" 3"));
    }

    void markersFollowTheLines()
    {
        Game g;
        g.form.cmdPlayLinesClick(4); // 7 lines
        QSet<int> shown;
        for (int i = 1; i <= 20; ++i)
            if (g.s().imgPay[i]->isVisible())
                shown << i;
        // One picture for each of the 7 lines. Each line has its own fixed picture, so the numbers
        // look out of order.
        QCOMPARE(shown, (QSet<int> {4, 2, 18, 6, 10, 12, 8}));
        QCOMPARE(g.s().imgPay[8]->pos(), QPointF(765, 193));  // line 7
        QCOMPARE(g.s().imgPay[12]->pos(), QPointF(765, 278)); // line 6
        for (qint16 line = 1; line <= 10; ++line)
            QCOMPARE(g.form.PayLineMarkers().marker(line).Enabled(), line <= 7);
        g.form.cmdPlayLinesClick(2); // back to 3
        shown.clear();
        for (int i = 1; i <= 20; ++i)
            if (g.s().imgPay[i]->isVisible())
                shown << i;
        QCOMPARE(shown, (QSet<int> {4, 2, 18}));
        for (qint16 line = 1; line <= 10; ++line)
            QCOMPARE(g.form.PayLineMarkers().marker(line).Enabled(), line <= 3);
        QVERIFY(!g.s().cmdPlayLines[2]->isEnabled());
        QVERIFY(g.s().cmdPlayLines[4]->isEnabled());
    }

    void winningStrokesOnTheReels()
    {
        Game g;
        g.form.SetGameType(-1);
        g.form.cmdPlayLinesClick(5);
        g.play(Outcome::Lines1289);
        const QImage &target = g.s().Target->image();
        const QRgb green = WinLines::toRgb(WinLines::WinLineColour(2));
        const QRgb blue = WinLines::toRgb(WinLines::WinLineColour(8));
        QCOMPARE(green, qRgb(70, 255, 3));
        QCOMPARE(blue, qRgb(0, 98, 237));
        // The reel picture is 728 by 384 with three rows of 128, so y 64 and 320 are the middles
        // of the top and bottom rows and 191 is about that of the centre row. x 200 lies in the
        // left half and 500 in the right.
        QCOMPARE(target.pixel(200, 64), green);     // line 2, top row of the gold half
        QCOMPARE(target.pixel(200, 64 - 3), green); // 7 pixels wide
        QCOMPARE(target.pixel(200, 64 + 3), green);
        QCOMPARE(target.pixel(500, 320), blue);     // line 8, bottom row of the silver half
        QCOMPARE(target.pixel(200, 191), green);    // line 1
        QVERIFY(target.pixel(200, 320) != green);   // line 3 did not win

        // Covering the window and repainting brings back the reels and the strokes.
        const QImage before = target.copy();
        g.s().Target->clear();
        g.form.Form_Paint();
        g.form.RepaintTimerTick();
        QVERIFY(g.s().Target->image() == before);

        // The next game paints the strokes out before the reels move.
        g.countUp();
        g.script(Outcome::NoWin);
        g.form.cmdBetClick(1);
        QCOMPARE(g.s().Target->image().pixel(200, 64), qRgb(64, 64, 64));
        QVERIFY(!g.form.winLines().isShown(2));
    }

    void layoutTables_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("container");
        QTest::addColumn<QPoint>("autoPlay");
        QTest::addColumn<QPoint>("scoreCard");
        QTest::addColumn<QPoint>("quit");
        // The container of 800 by 600 is centred: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
        // The three corner buttons follow the screen instead, ending 2 pixels from its right edge:
        // 942 + 80 = 1022.
        QTest::newRow("800x600") << QSize(800, 600) << QPoint(0, 0) << QPoint(718, 0) << QPoint(718, 542) << QPoint(718, 570);
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(112, 84) << QPoint(942, 0) << QPoint(942, 710) << QPoint(942, 738);
    }

    void layoutTables()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, container);
        QFETCH(QPoint, autoPlay);
        QFETCH(QPoint, scoreCard);
        QFETCH(QPoint, quit);
        const MainLayout l = MainLayout::compute(screen.width(), screen.height());
        QCOMPARE(l.GameContainer, QRect(container, QSize(800, 600)));
        // The same for both screens: these controls keep their places and only the container
        // moves.
        QCOMPARE(l.Target, QRect(36, 108, 728, 384));
        // Index 0 is a filler, since the buttons are numbered from 1.
        const int lefts[6] = {0, 160, 260, 360, 460, 560};
        for (int i = 1; i <= 5; ++i) {
            // The line buttons end at 493 + 55 = 548, exactly where the bet buttons begin.
            QCOMPARE(l.cmdPlayLines[i], QRect(lefts[i], 493, 80, 55));
            QCOMPARE(l.cmdBet[i], QRect(lefts[i], 548, 80, 53));
        }
        QCOMPARE(l.cmdDoubleUp, QRect(35, 510, 100, 72));
        QCOMPARE(l.AutoPlay, QRect(autoPlay, QSize(80, 33)));
        QCOMPARE(l.cmdScoreCard, QRect(scoreCard, QSize(80, 28)));
        // The quit button sits directly under the score card button, 542 + 28 = 570, and ends 2
        // pixels above the bottom edge.
        QCOMPARE(l.QuitCommand, QRect(quit, QSize(80, 28)));
    }

    void screenPlacesItsControls()
    {
        Game g;
        QCOMPARE(g.s().Target->scenePos(), QPointF(36, 108));
        QCOMPARE(g.s().cmdBet[3]->scenePos(), QPointF(360, 548));
        QCOMPARE(g.s().AutoPlay->scenePos(), QPointF(718, 0));
        QCOMPARE(g.s().Command2->scenePos(), QPointF(726, 83));
        // Points become pixels by 96 / 72, so 18 gives 24 and 13.5 gives 18.
        QCOMPARE(g.s().lblBet->font().pixelSize(), 24);  // 18 pt at 96 dpi
        QCOMPARE(g.s().played->font().pixelSize(), 18); // 13.5 pt
        QCOMPARE(g.form.resolution().ScreenWidth(), 800);
    }

    void quitOnlyWhenReady()
    {
        Game g;
        int unloads = 0;
        // The signal is counted, so the test can tell a refused quit from an accepted one without
        // ending the program.
        connect(&g.form, &Form1::unloadAll, this, [&] { ++unloads; });
        // A percent game needs no balance, so the bet below starts the reels at once.
        g.form.SetGameType(-1);
        g.script(Outcome::NoWin);
        g.form.cmdBetClick(1);
        g.form.QuitCommandClick();
        QCOMPARE(unloads, 0);
        g.spin();
        g.form.tmrEndOfGameTick();
        g.form.QuitCommandClick();
        QCOMPARE(unloads, 1);
        QVERIFY(!g.form.KeepPolling());
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
