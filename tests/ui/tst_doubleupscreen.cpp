// SPDX-License-Identifier: MIT
#include "ui/screens/doubleupscreen.h"

#include "support/doubleuplog.h"
#include "support/soundlog.h"

#include "machine/doubleupgamble.h"
#include "machine/gameclock.h"
#include "rules/cardgamble.h"
#include "rules/randomsource.h"
#include "ui/art/artwork.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTest>

#include <functional>
#include <memory>

using namespace CardGamble;
using Phase = DoubleUpGamble::Step;

namespace {
// The draw that gives a card.
double drawFor(int card)
{
    // The middle of the card's quarter of the range 0 to 1, well away from rounding at the edges:
    // card 0 gives 0.125, card 2 gives 0.625, card 3 gives 0.875.
    return (card + 0.5) / 4.0;
}

const QStringList GuessButtons = {"red", "black", "spade", "club", "heart", "diamond"};

// The order matters: a card's number is its index here, and guessOutcome uses it to find the one
// face that may show.
const QStringList CardFaces = {"spadeCard", "clubCard", "heartCard", "diamondCard"};

// A shown double-up with a stake, its gamble and host, sounds, scripted cards and a clock
// moved by hand.
struct Screen
{
    // Members are built in this order and destroyed in reverse. The gamble holds on to host,
    // random and clock, and the screen to the gamble and the view, so each must come after what it
    // uses.
    DoubleUpLog host;
    SoundLog sound;
    ScriptedRandom random;
    ManualClock clock;
    StageView view;
    DoubleUpGamble gamble {host, random, clock};
    DoubleUpScreen du;

    explicit Screen(const Artwork &art, const QString &stake = QStringLiteral("10"))
        : du(gamble, gamble, view, art, &sound)
    {
        // The return to the main screen goes into the same list as the host's own calls, so a test
        // can compare the order of the two.
        QObject::connect(&du, &DoubleUpScreen::finished, [this] { host.calls << QStringLiteral("showMainScreen"); });
        // Whether a card's face showed when a guess was stored.
        host.remark = [this] {
            for (const QString &face : CardFaces)
                if (du.control(face)->isVisible())
                    return QStringLiteral(" (card up)");
            return QString();
        };
        again(stake.toInt());
    }

    // The main window's hand-over: the gamble starts with the stake and the screen shows it.
    void again(qint32 stake)
    {
        // Stake, begin, show is the order throughout; pauseEndsInTheEventLoop repeats it by hand.
        // A second call on the same Screen starts another double-up and keeps the history row.
        host.stake(stake);
        gamble.begin();
        du.show();
    }

    // Goes one millisecond past the pause of 500 ms, so the result is already 1 ms old afterwards.
    // The steps below count on that.
    void endPause() { clock.advanceMs(PauseEnd); }
    // Called after endPause, this lands 1 ms past the moment the card turns back.
    void turnCardBack() { clock.advanceMs(DoubleUpGamble::ResultMs); }
    // Right after the pause: the card stays up to a millisecond before it turns back.
    void keepCardUp() { clock.advanceMs(DoubleUpGamble::ResultMs - 2); }
    // One whole gamble: guess, the card, the pause and the two seconds the card stays up.
    void colour(int guess, int card)
    {
        // The draw must be queued before the guess, because the guess takes it at once and not
        // when the pause ends.
        random.push(drawFor(card));
        du.guessColour(guess);
        endPause();
        turnCardBack();
    }
    void suit(int guess, int card)
    {
        random.push(drawFor(card));
        du.guessSuit(guess);
        endPause();
        turnCardBack();
    }
    template<typename T> T *item(const QString &name)
    {
        // The cast gives null both for a missing control and for one of another type. QVERIFY
        // cannot be used in a function that returns a value, so qFatal ends the run with the name.
        auto *found = qobject_cast<T *>(du.control(name));
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    TextLabel *label(const QString &name) { return item<TextLabel>(name); }
    PictureButton *button(const QString &name) { return item<PictureButton>(name); }

    static constexpr double PauseEnd = 501;
};
} // namespace

// Each case builds its own Screen, so clock, history and logs start fresh; only the artwork is
// shared. Game time moves when a case advances the manual clock, and the flash timers are stepped
// by calling their tick methods, so the cases need no real waiting except the one that runs the
// event loop.
class TestDoubleUpScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Artwork> m_art;

    // The small picture expected in the history row for a card, used by historyKeepsOneOrder to
    // compare pixels and not just visibility.
    QImage suitPicture(int card) const { return m_art->image(QStringLiteral("suit-") + suitName(card)); }

private slots:
    void initTestCase() { m_art = std::make_unique<Artwork>(); }

    void layout_data()
    {
        // The rectangles are in form coordinates; layout() moves them to the screen.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("onForm");
        QTest::newRow("chooseTitle") << "chooseTitle" << QRectF(205, 26, 417, 25);
        QTest::newRow("historyStrip") << "historyStrip" << QRectF(30, 113, 758, 24);
        QTest::newRow("previousCardsTitle") << "previousCardsTitle" << QRectF(164, 113, 153, 25);
        QTest::newRow("previousCard0") << "previousCard0" << QRectF(359, 113, 29, 29);
        QTest::newRow("previousCard8") << "previousCard8" << QRectF(680, 113, 29, 29);
        // The spacing is not even: cards 0 to 8 span 321 pixels, about 40 a step, while the last
        // step is 38. That is why both ends of the row are listed.
        QTest::newRow("previousCard9") << "previousCard9" << QRectF(718, 113, 29, 29);
        QTest::newRow("backCard") << "backCard" << QRectF(344, 195, 141, 200);
        // The faces lie exactly where the back lies, so turning a card is a matter of which item
        // is visible.
        QTest::newRow("diamondCard") << "diamondCard" << QRectF(344, 195, 141, 200);
        QTest::newRow("gamble") << "gamble" << QRectF(90, 263, 153, 25);
        QTest::newRow("amountBet") << "amountBet" << QRectF(98, 320, 129, 33);
        QTest::newRow("gambleToWinTitle") << "gambleToWinTitle" << QRectF(601, 264, 145, 25);
        QTest::newRow("redBlackTitle") << "redBlackTitle" << QRectF(598, 288, 145, 25);
        // This title overlaps the red and black one; prizeAlternates checks that just one of the
        // two shows at a time.
        QTest::newRow("suitTitle") << "suitTitle" << QRectF(605, 289, 129, 25);
        QTest::newRow("prizeFlash") << "prizeFlash" << QRectF(604, 320, 129, 33);
        QTest::newRow("red") << "red" << QRectF(92, 456, 142, 35);
        QTest::newRow("black") << "black" << QRectF(600, 456, 142, 33);
        QTest::newRow("heart") << "heart" << QRectF(92, 520, 63, 33);
        QTest::newRow("diamond") << "diamond" << QRectF(174, 520, 63, 33);
        QTest::newRow("spade") << "spade" << QRectF(600, 520, 63, 33);
        QTest::newRow("club") << "club" << QRectF(677, 520, 63, 33);
        QTest::newRow("back") << "back" << QRectF(324, 515, 185, 41);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRectF, onForm);
        Screen s(*m_art);
        QGraphicsObject *control = s.du.control(name);
        QVERIFY(control);
        // The form stands at (-11, -5) on the screen. A caption taller than its box is shown
        // whole, so only the box's place and width are fixed.
        const QRectF placed = control->sceneBoundingRect();
        // For example, the back button at (324, 515) on the form is expected at (313, 510) on the
        // screen.
        const QRectF expected = onForm.translated(-11, -5);
        QCOMPARE(placed.topLeft(), expected.topLeft());
        QCOMPARE(placed.width(), expected.width());
        QVERIFY(placed.height() >= expected.height());
        // Showing the double-up has put its scene into the shared view.
        QCOMPARE(s.view.scene(), s.du.scene());
        QCOMPARE(s.du.scene()->sceneRect(), QRectF(0, 0, 800, 600));
    }

    // The banner keeps "YOU WIN!!!" on one line, centred where the box is.
    void winBannerOnOneLine()
    {
        Screen s(*m_art);
        TextLabel *win = s.label("youWin");
        const QRectF drawn = win->sceneBoundingRect();
        // A wrapped banner would be narrower than the whole text set on one line.
        QVERIFY(drawn.width() >= QFontMetricsF(GameFont::sans(26.25, true)).horizontalAdvance(win->text()));
        // The box is 185 wide from 320, so its centre is 412.5 on the form and 401.5 on the
        // screen. The label may be wider than the box as long as it keeps that centre.
        QCOMPARE(drawn.center().x(), QRectF(320, 275, 185, 41).translated(-11, -5).center().x());
        QCOMPARE(drawn.top(), 275.0 - 5);
        // Two lines in this font size would not fit into 41.
        QVERIFY(drawn.height() <= 41);
    }

    void backBeforeAnyGamble_data()
    {
        QTest::addColumn<QString>("stake");
        QTest::newRow("stake 10") << "10";
        QTest::newRow("largest stake") << "76000";
    }
    void backBeforeAnyGamble()
    {
        QFETCH(QString, stake);
        Screen s(*m_art, stake);
        QCOMPARE(s.du.gamble().step(), Phase::Choosing);
        QCOMPARE(s.label("amountBet")->text(), stake);
        QVERIFY(s.button("back")->isVisible());

        s.button("back")->click();
        // With no guess made, the stake itself comes back unchanged.
        QCOMPARE(s.host.handedBack, QList<qint32> {stake.toInt()});
        // The amount is handed over before the main screen comes back.
        QCOMPARE(s.host.calls, (QStringList {"ended " + stake, "showMainScreen"}));
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
        QVERIFY(!s.du.isShown());
        // Taking the amount plays neither the winning nor the losing sound.
        QVERIFY(s.sound.played.isEmpty());

        // A second take cannot count the amount up twice.
        s.du.takeWin();
        QCOMPARE(s.host.handedBack.size(), 1);
    }

    // Every guess against a card that wins it and one that loses it.
    void guessOutcome_data()
    {
        QTest::addColumn<bool>("suitGuess");
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("sound");
        const QString ding = "DU-Ding.wav+alert";
        const QString clonk = "DU-Clonk.wav+alert";
        // The stake is 25 in every row: a colour guess that wins doubles it to 50, a suit guess
        // makes it four times as much, 100, and a loss leaves 0.
        QTest::newRow("red on hearts") << false << int(Red) << int(Hearts) << "50" << ding;
        QTest::newRow("red on diamonds") << false << int(Red) << int(Diamonds) << "50" << ding;
        QTest::newRow("red on clubs") << false << int(Red) << int(Clubs) << "0" << clonk;
        QTest::newRow("black on spades") << false << int(Black) << int(Spades) << "50" << ding;
        QTest::newRow("black on clubs") << false << int(Black) << int(Clubs) << "50" << ding;
        QTest::newRow("black on diamonds") << false << int(Black) << int(Diamonds) << "0" << clonk;
        QTest::newRow("spade on spades") << true << int(Spades) << int(Spades) << "100" << ding;
        QTest::newRow("club on clubs") << true << int(Clubs) << int(Clubs) << "100" << ding;
        QTest::newRow("heart on hearts") << true << int(Hearts) << int(Hearts) << "100" << ding;
        QTest::newRow("diamond on diamonds") << true << int(Diamonds) << int(Diamonds) << "100" << ding;
        QTest::newRow("heart on diamonds") << true << int(Hearts) << int(Diamonds) << "0" << clonk;
        QTest::newRow("spade on clubs") << true << int(Spades) << int(Clubs) << "0" << clonk;
    }
    void guessOutcome()
    {
        QFETCH(bool, suitGuess);
        QFETCH(int, guess);
        QFETCH(int, card);
        QFETCH(QString, amount);
        QFETCH(QString, sound);
        Screen s(*m_art, "25");
        s.random.push(drawFor(card));
        // Clicking the button runs the same handler a test would call.
        const QString names[2][4] = {{"black", "red"}, {"spade", "club", "heart", "diamond"}};
        // The flag picks the row and the guess the column, so the names must stand in the order of
        // the guess values. The colour row fills two of its four places; an index beyond them
        // would give an empty name and end in qFatal.
        s.button(names[suitGuess][guess])->click();

        QCOMPARE(s.du.gamble().step(), Phase::Revealing);
        // One guess takes exactly one draw.
        QCOMPARE(s.random.consumed(), std::size_t(1));
        // The outcome was stored while the card was still face down.
        QCOMPARE(s.host.calls.size(), 1);
        // The host's remark hook adds "(card up)" to an entry when a face is visible at the moment
        // of the call.
        QVERIFY2(!s.host.calls.first().endsWith("(card up)"), qPrintable(s.host.calls.first()));
        // The gamble already holds the new amount here, while the screen goes on showing 25 until
        // the pause ends.
        QCOMPARE(s.gamble.amount(), amount.toInt());
        QVERIFY(!s.item<ImageItem>("backCard")->isVisible());
        for (int c = 0; c < 4; ++c)
            QCOMPARE(s.item<ImageItem>(CardFaces[c])->isVisible(), c == card);
        // Nothing is shown settled while the card is being revealed.
        QCOMPARE(s.du.amountBetText(), QStringLiteral("25"));
        QCOMPARE(s.label("amountBet")->text(), QStringLiteral("25"));
        QVERIFY(s.sound.played.isEmpty());

        s.endPause();
        QCOMPARE(s.du.gamble().step(), Phase::Result);
        QCOMPARE(s.du.amountBetText(), amount);
        QCOMPARE(s.label("amountBet")->text(), amount);
        QCOMPARE(s.sound.played, QStringList {sound});
        QCOMPARE(s.du.history(), QList<int> {card});
        // The win flash runs after a win only, but its interval is set either way.
        QCOMPARE(s.du.winFlash().isActive(), amount != "0");
        QCOMPARE(s.du.winFlash().interval(), 300);
    }

    // The whole of five won gambles, on colour and on suit at the largest stake a game pays.
    void fiveWinsEndByThemselves_data()
    {
        QTest::addColumn<bool>("suitGuess");
        QTest::addColumn<QString>("stake");
        QTest::addColumn<QStringList>("amounts");
        // Five doublings of 10: 10 * 32 is 320.
        QTest::newRow("colour") << false << "10" << QStringList {"20", "40", "80", "160", "320"};
        // Four times as much on each of five wins: 76000 * 1024 is 77824000, which still fits the
        // 32-bit amount handed to the host.
        QTest::newRow("suit, largest stake")
            << true << "76000" << QStringList {"304000", "1216000", "4864000", "19456000", "77824000"};
    }
    void fiveWinsEndByThemselves()
    {
        QFETCH(bool, suitGuess);
        QFETCH(QString, stake);
        QFETCH(QStringList, amounts);
        Screen s(*m_art, stake);
        for (int i = 0; i < 5; ++i) {
            // Hearts wins for both kinds of guess, as a red card and as the suit itself.
            s.random.push(drawFor(Hearts));
            if (suitGuess)
                s.du.guessSuit(Hearts);
            else
                s.du.guessColour(Red);
            s.endPause();
            QCOMPARE(s.du.amountBetText(), amounts[i]);
            // The clock now stands at 501 + ResultMs - 2, one millisecond before the card turns,
            // so the single step below lands on the exact moment.
            s.keepCardUp();
            QCOMPARE(s.du.gamble().step(), Phase::Result);
            // Checked in every round, the fifth included: the amount is not handed over before the
            // last card's time is up.
            QVERIFY(s.host.handedBack.isEmpty());
            s.clock.advanceMs(1);
            // This also holds after the fifth win, when the screen is already hidden, so the next
            // double-up starts with the card face down.
            QVERIFY(s.item<ImageItem>("backCard")->isVisible());
            // The fifth round ends the double-up instead; that is checked after the loop.
            if (i < 4)
                QCOMPARE(s.du.gamble().step(), Phase::Choosing);
        }
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
        QVERIFY(!s.du.isShown());
        QCOMPARE(s.host.handedBack, QList<qint32> {amounts.last().toInt()});
        QCOMPARE(s.sound.played, QStringList(5, "DU-Ding.wav+alert"));
        QVERIFY(!s.gamble.inProgress());
    }

    void lostGuessReturnsZero()
    {
        Screen s(*m_art, "10");
        s.random.push(drawFor(Clubs));
        s.du.guessColour(Red);
        s.clock.advanceMs(400);
        QCOMPARE(s.du.amountBetText(), QStringLiteral("10"));
        // 400 and 101 make 501 ms, the same as endPause, so keepCardUp can follow and stop 1 ms
        // short.
        s.clock.advanceMs(101);
        QCOMPARE(s.du.amountBetText(), QStringLiteral("0"));
        QVERIFY(s.gamble.isLost());
        QCOMPARE(s.sound.played, QStringList {"DU-Clonk.wav+alert"});
        s.keepCardUp();
        QVERIFY(s.host.handedBack.isEmpty());
        QVERIFY(s.item<ImageItem>("clubCard")->isVisible());
        s.clock.advanceMs(1);
        QVERIFY(!s.item<ImageItem>("clubCard")->isVisible());
        QVERIFY(s.item<ImageItem>("backCard")->isVisible());
        // A loss is handed over as well, as an amount of 0, once the card has turned back.
        QCOMPARE(s.host.handedBack, QList<qint32> {0});
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
        QVERIFY(!s.clock.fireNext()); // the gamble has nothing more to wait for
    }

    // The pause and the card's time up end at their exact moments on the game's clock.
    void pauseEndsOnTheClock()
    {
        Screen s(*m_art);
        s.random.push(drawFor(Hearts));
        s.du.guessColour(Red);
        // advance counts in nanoseconds, unlike advanceMs: this is one nanosecond short of 500 ms.
        s.clock.advance(499'999'999);
        QCOMPARE(s.du.gamble().step(), Phase::Revealing);
        QVERIFY(s.du.history().isEmpty());
        s.clock.advance(1);
        QCOMPARE(s.du.gamble().step(), Phase::Result);
        QCOMPARE(s.du.amountBetText(), QStringLiteral("20"));
        QCOMPARE(s.du.history().size(), 1);
        QCOMPARE(s.gamble.guessesMade(), 1);
        // The cast keeps the product in 64 bits; in a 32-bit int it would overflow from 2148 ms
        // on.
        s.clock.advance(qint64(DoubleUpGamble::ResultMs) * 1'000'000 - 1);
        QCOMPARE(s.du.gamble().step(), Phase::Result);
        s.clock.advance(1);
        QCOMPARE(s.du.gamble().step(), Phase::Choosing);
        QVERIFY(s.item<ImageItem>("backCard")->isVisible());
    }

    // The wake is a real timer: left to the event loop, the pause ends by itself.
    void pauseEndsInTheEventLoop()
    {
        // Built by hand because Screen has a manual clock. The order of the declarations follows
        // the same rule as there: what is used comes before its user.
        DoubleUpLog host;
        ScriptedRandom random({drawFor(Hearts)});
        SteadyClock clock;
        StageView view;
        DoubleUpGamble gamble(host, random, clock);
        // The sound may be null; the screen then runs silently.
        DoubleUpScreen du(gamble, gamble, view, *m_art, nullptr);
        host.stake(10);
        gamble.begin();
        du.show();
        QElapsedTimer waited;
        // Started before the guess, so the time measured cannot come out shorter than the pause.
        waited.start();
        du.guessColour(Red);
        // This runs the event loop and looks again at short intervals. The result phase lasts two
        // seconds, so it is not missed between two looks.
        QTRY_COMPARE(du.gamble().step(), Phase::Result);
        QVERIFY(waited.elapsed() >= 500);
        QCOMPARE(du.amountBetText(), QStringLiteral("20"));
    }

    void refusesWhileTheCardIsUp()
    {
        Screen s(*m_art);
        // The second card is there as a trap: a guess that was not refused would take it and raise
        // the consumed count to 2.
        s.random.append({drawFor(Hearts), drawFor(Spades)});
        s.du.guessColour(Red);

        // A failed check in here returns from the lambda alone; the failure is recorded and the
        // test goes on.
        auto tryEverything = [&s] {
            for (const QString &name : GuessButtons) {
                QVERIFY(!s.button(name)->isEnabled());
                s.button(name)->click();
            }
            QVERIFY(!s.button("back")->isVisible());
            // Clicks a button that is not visible, which must do nothing.
            s.button("back")->click();
            // These direct calls go past the disabled buttons, so the refusal cannot rest on the
            // buttons alone.
            s.du.guessColour(Black);
            s.du.guessSuit(Spades);
            s.du.takeWin();
            QCOMPARE(s.random.consumed(), std::size_t(1));
            QVERIFY(s.host.handedBack.isEmpty());
        };
        tryEverything();
        QCOMPARE(s.du.gamble().step(), Phase::Revealing);

        s.endPause();
        tryEverything();
        // Three steps of 600 ms bring the clock to 2301 ms after the guess, still short of the
        // 2500 at which the card turns. The 200 ms after the loop go past it.
        for (int part = 1; part <= 3; ++part) {
            s.clock.advanceMs(600);
            tryEverything();
        }
        QCOMPARE(s.du.gamble().step(), Phase::Result);
        s.clock.advanceMs(200);

        QCOMPARE(s.du.gamble().step(), Phase::Choosing);
        for (const QString &name : GuessButtons)
            QVERIFY(s.button(name)->isEnabled());
        QVERIFY(s.button("back")->isVisible());
        // Nothing more is due: the gamble waits for the player.
        QVERIFY(!s.clock.fireNext());
        QCOMPARE(s.du.gamble().step(), Phase::Choosing);
        s.button("black")->click();
        // The second card is taken only now, by the first guess that is allowed.
        QCOMPARE(s.random.consumed(), std::size_t(2));
        QCOMPARE(s.du.gamble().step(), Phase::Revealing);
    }

    void nothingActsBetweenDoubleUps()
    {
        Screen s(*m_art);
        // Ends the double-up at once, so everything below meets a gamble that is over.
        s.du.takeWin();
        // A draw is waiting, so a guess that was wrongly accepted would show in the consumed
        // count.
        s.random.push(drawFor(Hearts));
        s.du.guessColour(Red);
        s.du.guessSuit(Hearts);
        s.du.takeWin();
        QCOMPARE(s.random.consumed(), std::size_t(0));
        // The one entry comes from the first take; the second adds nothing.
        QCOMPARE(s.host.handedBack.size(), 1);
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
    }

    void prizeAlternates()
    {
        Screen s(*m_art, "25");
        TextLabel *flash = s.label("prizeFlash");
        TextLabel *suit = s.label("suitTitle");
        TextLabel *colour = s.label("redBlackTitle");
        QVERIFY(s.du.suitColourFlash().isActive());
        QCOMPARE(s.du.suitColourFlash().interval(), 1000);
        // Until the first tick the colour prize of this stake is up.
        QCOMPARE(flash->text(), QStringLiteral("50"));
        QVERIFY(colour->isVisible() && !suit->isVisible());
        // The second round shows that the ticks go on alternating and do not stop after one
        // change.
        for (int i = 0; i < 2; ++i) {
            s.du.suitColourFlashTick();
            QCOMPARE(flash->text(), QStringLiteral("100"));
            QVERIFY(suit->isVisible() && !colour->isVisible());
            s.du.suitColourFlashTick();
            QCOMPARE(flash->text(), QStringLiteral("50"));
            QVERIFY(colour->isVisible() && !suit->isVisible());
        }
        // The prize follows the amount shown, at the next tick; a card being revealed has
        // not changed it yet.
        s.random.push(drawFor(Hearts));
        s.du.guessColour(Red);
        // The stake on show is still 25 during the reveal, so the suit prize is 4 * 25.
        s.du.suitColourFlashTick();
        QCOMPARE(flash->text(), QStringLiteral("100"));
        s.endPause();
        // The amount is 50 by now, but the text waits for the next tick and still shows the old
        // suit prize.
        QCOMPARE(flash->text(), QStringLiteral("100"));
        s.du.suitColourFlashTick();
        QCOMPARE(flash->text(), QStringLiteral("100")); // the colour prize of 50
        s.du.suitColourFlashTick();
        // The suit prize of the new amount: 4 * 50.
        QCOMPARE(flash->text(), QStringLiteral("200"));
        s.turnCardBack();
        s.du.takeWin();
        // It keeps flashing while hidden.
        QVERIFY(s.du.suitColourFlash().isActive());
        // The next double-up shows its own stake's prize at once, in the same beat.
        s.again(7);
        // The last beat before the take was the suit one, so the new stake of 7 opens with 4 * 7
        // and not with 2 * 7.
        QCOMPARE(flash->text(), QStringLiteral("28"));
        QVERIFY(suit->isVisible() && !colour->isVisible());
    }

    void winFlash()
    {
        Screen s(*m_art);
        s.random.push(drawFor(Spades));
        s.du.guessColour(Black);
        s.endPause();
        TextLabel *win = s.label("youWin");
        QVERIFY(s.du.winFlash().isActive());
        // The win alone does not show the banner; the first tick does.
        QVERIFY(!win->isVisible());
        for (int tick = 1; tick <= 6; ++tick) {
            s.du.winFlashTick();
            // Odd ticks show the banner and even ones hide it, so six ticks make three flashes and
            // end with it hidden.
            QCOMPARE(win->isVisible(), tick % 2 == 1);
        }
        QVERIFY(!s.du.winFlash().isActive());
        // A tick that comes after the flashing has ended must not bring the banner back.
        s.du.winFlashTick();
        QVERIFY(!win->isVisible());
        // The next win flashes six times again.
        s.turnCardBack();
        s.random.push(drawFor(Clubs));
        s.du.guessColour(Black);
        s.endPause();
        for (int tick = 1; tick <= 6; ++tick)
            s.du.winFlashTick();
        // The count of ticks starts again with each win; had it carried on from the first, the
        // flashing would not last these six.
        QVERIFY(!s.du.winFlash().isActive());
        QVERIFY(!win->isVisible());
    }

    // Newest on the right in both phases; the history lives on across double-ups.
    void historyKeepsOneOrder()
    {
        Screen s(*m_art);
        auto checkRow = [&s, this](const QList<int> &expected) {
            QCOMPARE(s.du.history(), expected);
            for (int i = 0; i < 10; ++i) {
                auto *previous = s.item<ImageItem>(QStringLiteral("previousCard%1").arg(i));
                // The row fills from the left: place 0 holds the oldest card, and the places past
                // the newest stay hidden.
                QCOMPARE(previous->isVisible(), i < expected.size());
                if (i < expected.size())
                    QCOMPARE(previous->picture().toImage(), suitPicture(expected[i]));
            }
        };
        checkRow({});
        s.colour(Red, Hearts);
        checkRow({Hearts});
        s.colour(Red, Spades); // lost: the double-up ends
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
        checkRow({Hearts, Spades});

        // A new double-up does not clear the row.
        s.again(10);
        checkRow({Hearts, Spades});
        // Five wins in a row use up the gambles and end this double-up, which brings the row to
        // seven cards.
        for (int card : {Hearts, Diamonds, Hearts, Diamonds, Hearts})
            s.colour(Red, card);
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
        checkRow({Hearts, Spades, Hearts, Diamonds, Hearts, Diamonds, Hearts});

        s.again(10);
        s.colour(Black, Clubs);
        s.colour(Black, Spades);
        s.colour(Black, Clubs); // the tenth card fills the row
        checkRow({Hearts, Spades, Hearts, Diamonds, Hearts, Diamonds, Hearts, Clubs, Spades, Clubs});
        s.colour(Black, Diamonds); // lost; the oldest card drops off the left
        checkRow({Spades, Hearts, Diamonds, Hearts, Diamonds, Hearts, Clubs, Spades, Clubs, Diamonds});
        s.again(10);
        // An eleventh card again pushes one out, this time the leading spade, in a later double-up
        // than the one that filled the row.
        s.colour(Red, Hearts);
        checkRow({Hearts, Diamonds, Hearts, Diamonds, Hearts, Clubs, Spades, Clubs, Diamonds, Hearts});
    }

    // Taking the amount ends the double-up like the automatic ends: the next one has five gambles.
    void backStartsTheNextDoubleUpAfresh()
    {
        Screen s(*m_art);
        // Three wins on a stake of 10 give 20, 40 and 80, with two gambles left when the amount is
        // taken.
        for (int i = 0; i < 3; ++i)
            s.colour(Red, Hearts);
        QCOMPARE(s.gamble.guessesMade(), 3);
        s.button("back")->click();
        QCOMPARE(s.host.handedBack, QList<qint32> {80});

        s.again(10);
        QCOMPARE(s.gamble.guessesMade(), 0);
        // Four wins must leave the double-up open. Had the three earlier guesses still counted,
        // the second of these would have ended it.
        for (int i = 0; i < 4; ++i)
            s.colour(Red, Diamonds);
        QCOMPARE(s.du.gamble().step(), Phase::Choosing);
        QCOMPARE(s.host.handedBack.size(), 1);
        // The fifth win ends it by itself, with 10 * 32 = 320 handed over after the 80 from
        // before.
        s.colour(Red, Diamonds);
        QCOMPARE(s.du.gamble().step(), Phase::Ended);
        QCOMPARE(s.host.handedBack, (QList<qint32> {80, 320}));
    }
};

QTEST_MAIN(TestDoubleUpScreen)
#include "tst_doubleupscreen.moc"
