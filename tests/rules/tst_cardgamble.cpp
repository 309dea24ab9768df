// SPDX-License-Identifier: MIT
#include "rules/cardgamble.h"

#include "rules/randomsource.h"

#include <QTest>

#include <cmath>

using namespace CardGamble;

// Checks the gamble from the draw to the payout: a random number picks a suit, the suit gives a
// colour, and a right guess multiplies the stake by 2 or 4. The data rows sit on both sides of
// each limit, where a wrong comparison or an early narrowing would show. Results must stay within
// 32 bits.
class TestCardGamble : public QObject
{
    Q_OBJECT

private slots:
    void drawCard_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("card");
        QTest::newRow("0") << 0.0 << int(Spades);
        // nextafter() gives the closest double below the limit, so this row and the next leave no
        // gap around 1/4.
        QTest::newRow("just below 1/4") << std::nextafter(0.25, 0.0) << int(Spades);
        QTest::newRow("1/4") << 0.25 << int(Clubs);
        QTest::newRow("1/2") << 0.5 << int(Hearts);
        QTest::newRow("just below 3/4") << std::nextafter(0.75, 0.0) << int(Hearts);
        QTest::newRow("3/4") << 0.75 << int(Diamonds);
        QTest::newRow("largest below 1") << std::nextafter(1.0, 0.0) << int(Diamonds);
        // A source that breaks its promise still gives a card.
        QTest::newRow("1 exactly") << 1.0 << int(Diamonds);
        QTest::newRow("negative") << -0.5 << int(Spades);
        // Every ordered comparison with NaN is false and converting it to an integer is undefined,
        // so it needs a defined result of its own.
        QTest::newRow("NaN") << std::nan("") << int(Spades);
    }
    void drawCard()
    {
        QFETCH(double, r);
        QFETCH(int, card);
        ScriptedRandom random({r});
        QCOMPARE(CardGamble::drawCard(random), card);
        // One card takes exactly one number; taking more would shift every later draw from the
        // same source.
        QCOMPARE(random.consumed(), std::size_t(1));
    }

    void colours()
    {
        QCOMPARE(colourOf(Spades), int(Black));
        QCOMPARE(colourOf(Clubs), int(Black));
        QCOMPARE(colourOf(Hearts), int(Red));
        QCOMPARE(colourOf(Diamonds), int(Red));
    }

    void times_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<int>("factor");
        QTest::addColumn<qint32>("result");
        QTest::newRow("colour") << qint64(10) << 2 << 20;
        QTest::newRow("suit") << qint64(25) << 4 << 100;
        QTest::newRow("zero") << qint64(0) << 4 << 0;
        QTest::newRow("largest stake, fifth suit win") << qint64(19456000) << 4 << 77824000;
        QTest::newRow("just fits") << qint64(536870911) << 4 << 2147483644;
        // 536870912 * 4 is 2147483648, one above the largest qint32, so the result is held at
        // 2147483647.
        QTest::newRow("would wrap 32 bits") << qint64(536870912) << 4 << 2147483647;
        // The amount alone exceeds 32 bits. Cut to 32 bits first it would become 705032704, and
        // doubling that gives a believable but wrong 1410065408.
        QTest::newRow("beyond 32 bits") << qint64(5000000000) << 2 << 2147483647;
        QTest::newRow("negative beyond 32 bits") << qint64(-5000000000) << 4 << qint32(-2147483647 - 1);
    }
    void times()
    {
        QFETCH(qint64, amount);
        QFETCH(int, factor);
        QFETCH(qint32, result);
        QCOMPARE(CardGamble::times(amount, factor), result);
    }

    // Every guess against every card: the right colour x2, the right suit x4, anything else 0.
    void settleEveryGuess()
    {
        for (int card = Spades; card <= Diamonds; ++card) {
            // The third argument tells settle() how to read the guess: false for a colour, true
            // for a suit.
            for (int colour : {int(Black), int(Red)})
                QCOMPARE(settle(25, colour, false, card), colour == colourOf(card) ? 50 : 0);
            for (int suit = Spades; suit <= Diamonds; ++suit)
                QCOMPARE(settle(25, suit, true, card), suit == card ? 100 : 0);
        }
        QCOMPARE(settle(1'000'000'000, Hearts, true, Hearts), 2147483647); // held within 32 bits
    }
};

QTEST_GUILESS_MAIN(TestCardGamble)
#include "tst_cardgamble.moc"
