// SPDX-License-Identifier: MIT
// The double-up's rules on their own: scripted cards, a host that logs what it is asked to
// store, and the order in which the outcome is stored and announced.
#include "machine/doubleupgamble.h"

#include "support/doubleuplog.h"

#include "machine/gameclock.h"
#include "rules/cardgamble.h"
#include "rules/randomsource.h"

#include <QTest>

#include <cmath>

using namespace CardGamble;

namespace {
// The draw that gives a card.
double drawFor(int card)
{
    return (card + 0.5) / 4.0;
}

// Lets a guess's card be shown and turned back on the clock: the gamble waits for the next
// choice again, or has ended by itself.
void waitOutTheCard(const DoubleUpGamble &gamble, ManualClock &clock)
{
    while (gamble.step() == DoubleUpGamble::Step::Revealing || gamble.step() == DoubleUpGamble::Step::Result)
        QVERIFY(clock.fireNext());
}

struct Gamble
{
    DoubleUpLog host;
    ScriptedRandom random;
    ManualClock clock;
    DoubleUpGamble gamble {host, random, clock};

    explicit Gamble(qint32 stake = 10)
    {
        QObject::connect(&gamble, &DoubleUpGamble::guessed, [this] { host.calls << QStringLiteral("guessed"); });
        QObject::connect(&gamble, &DoubleUpGamble::revealed, [this] { host.calls << QStringLiteral("revealed"); });
        QObject::connect(&gamble, &DoubleUpGamble::readyForChoice, [this] { host.calls << QStringLiteral("ready"); });
        QObject::connect(&gamble, &DoubleUpGamble::ended,
                         [this](qint32 amount) { host.calls << QStringLiteral("signal ended %1").arg(amount); });
        begin(stake);
    }

    bool begin(qint32 stake)
    {
        host.stake(stake);
        return gamble.begin();
    }

    // A guess; unless told otherwise, its card is then shown and turned back.
    bool guess(bool onSuit, int value, int card, bool waitForCard = true)
    {
        random.push(drawFor(card));
        const bool allowed = onSuit ? gamble.guessSuit(value) : gamble.guessColour(value);
        if (waitForCard)
            waitOutTheCard(gamble, clock);
        return allowed;
    }
};
} // namespace

class TestDoubleUpGamble : public QObject
{
    Q_OBJECT

private slots:
    // Every guess against a card that wins it and one that loses it.
    void guessOutcome_data()
    {
        QTest::addColumn<bool>("onSuit");
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("card");
        QTest::addColumn<qint32>("amount");
        QTest::addColumn<QString>("stored");
        QTest::newRow("red on hearts") << false << int(Red) << int(Hearts) << 50 << "red hearts 50";
        QTest::newRow("red on diamonds") << false << int(Red) << int(Diamonds) << 50 << "red diamonds 50";
        QTest::newRow("red on clubs") << false << int(Red) << int(Clubs) << 0 << "red clubs 0";
        QTest::newRow("black on spades") << false << int(Black) << int(Spades) << 50 << "black spades 50";
        QTest::newRow("black on clubs") << false << int(Black) << int(Clubs) << 50 << "black clubs 50";
        QTest::newRow("black on diamonds") << false << int(Black) << int(Diamonds) << 0 << "black diamonds 0";
        QTest::newRow("spade on spades") << true << int(Spades) << int(Spades) << 100 << "spades spades 100";
        QTest::newRow("club on clubs") << true << int(Clubs) << int(Clubs) << 100 << "clubs clubs 100";
        QTest::newRow("heart on hearts") << true << int(Hearts) << int(Hearts) << 100 << "hearts hearts 100";
        QTest::newRow("diamond on diamonds")
            << true << int(Diamonds) << int(Diamonds) << 100 << "diamonds diamonds 100";
        QTest::newRow("heart on diamonds") << true << int(Hearts) << int(Diamonds) << 0 << "hearts diamonds 0";
        QTest::newRow("spade on clubs") << true << int(Spades) << int(Clubs) << 0 << "spades clubs 0";
    }
    void guessOutcome()
    {
        QFETCH(bool, onSuit);
        QFETCH(int, guess);
        QFETCH(int, card);
        QFETCH(qint32, amount);
        QFETCH(QString, stored);
        Gamble g(25);
        QVERIFY(g.guess(onSuit, guess, card, false));

        // Settled and stored before the card is announced to anyone who would show it.
        QCOMPARE(g.host.calls, (QStringList {"stored " + stored, "guessed"}));
        QCOMPARE(g.random.consumed(), std::size_t(1));
        QCOMPARE(g.gamble.amount(), amount);
        QCOMPARE(g.gamble.lastCard(), card);
        QCOMPARE(g.gamble.lastGuess(), guess);
        QCOMPARE(g.gamble.lastGuessOnSuit(), onSuit);
        QCOMPARE(g.gamble.lastGuessWon(), amount != 0);
        QCOMPARE(g.gamble.isLost(), amount == 0);
        QCOMPARE(g.gamble.isFinished(), amount == 0);
        QCOMPARE(g.gamble.guessesMade(), 1);
        QVERIFY(g.gamble.inProgress()); // the amount is handed back only when taken
        QVERIFY(g.host.handedBack.isEmpty());
    }

    // Five won guesses, on colour and on suit at the largest stake a game pays; then only
    // taking the amount is left.
    void fiveWinsAndNoMore_data()
    {
        QTest::addColumn<bool>("onSuit");
        QTest::addColumn<qint32>("stake");
        QTest::addColumn<QList<qint32>>("amounts");
        QTest::newRow("colour") << false << 10 << QList<qint32> {20, 40, 80, 160, 320};
        QTest::newRow("suit, largest stake")
            << true << 76000 << QList<qint32> {304000, 1216000, 4864000, 19456000, 77824000};
    }
    void fiveWinsAndNoMore()
    {
        QFETCH(bool, onSuit);
        QFETCH(qint32, stake);
        QFETCH(QList<qint32>, amounts);
        Gamble g(stake);
        for (int i = 0; i < DoubleUpGamble::MaxGuesses; ++i) {
            QVERIFY(!g.gamble.isFinished());
            QVERIFY(g.guess(onSuit, onSuit ? int(Hearts) : int(Red), Hearts));
            QCOMPARE(g.gamble.amount(), amounts[i]);
            QCOMPARE(g.gamble.guessesMade(), i + 1);
        }
        QVERIFY(g.gamble.isFinished());
        QVERIFY(!g.gamble.isLost());
        QVERIFY(!g.guess(onSuit, onSuit ? int(Hearts) : int(Red), Hearts));
        QCOMPARE(g.random.consumed(), std::size_t(5));
        QCOMPARE(g.gamble.amount(), amounts.last());

        // The fifth card's time over, the gamble hands the amount back by itself.
        QVERIFY(!g.gamble.takeWin());
        QCOMPARE(g.host.handedBack, QList<qint32> {amounts.last()});
        QCOMPARE(g.host.calls.mid(g.host.calls.size() - 2),
                 (QStringList {QStringLiteral("ended %1").arg(amounts.last()),
                               QStringLiteral("signal ended %1").arg(amounts.last())}));
        QVERIFY(!g.gamble.inProgress());
    }

    void lostGambleHandsBackNothing()
    {
        Gamble g(10);
        QVERIFY(g.guess(false, Red, Hearts));
        QVERIFY(g.guess(false, Red, Spades));
        QVERIFY(g.gamble.isLost());
        QVERIFY(g.gamble.isFinished());
        QVERIFY(!g.gamble.lastGuessWon());
        QCOMPARE(g.gamble.amount(), 0);
        // Nothing left to win back: the gamble has ended by itself.
        QVERIFY(!g.gamble.inProgress());
        QVERIFY(!g.guess(true, Spades, Spades));
        QCOMPARE(g.random.consumed(), std::size_t(2));
        QVERIFY(!g.gamble.takeWin());
        QCOMPARE(g.host.handedBack, QList<qint32> {0});
    }

    // Each card takes its time on the game clock: the pause before its outcome shows, then the
    // outcome up until the next choice. Nothing is taken or guessed while the card is up, and
    // a lost gamble ends when its card's time is over, with no one to take it.
    void cardTimeRunsOnTheClock_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("won") << int(Hearts) << QStringList {"ready"};
        QTest::newRow("lost") << int(Spades) << QStringList {"ended 0", "signal ended 0"};
    }
    void cardTimeRunsOnTheClock()
    {
        QFETCH(int, card);
        QFETCH(QStringList, after);
        Gamble g(10);
        const qint64 guessedAt = g.clock.now();
        QVERIFY(g.guess(false, Red, card, false));
        const QStringList settled = g.host.calls;
        for (qint64 ms : {qint64(0), qint64(DoubleUpGamble::RevealMs - 1), qint64(DoubleUpGamble::RevealMs),
                          qint64(DoubleUpGamble::RevealMs + DoubleUpGamble::ResultMs - 1)}) {
            g.clock.advance(guessedAt + ms * 1'000'000 - g.clock.now());
            QVERIFY(!g.gamble.takeWin());
            QVERIFY(!g.guess(false, Red, Hearts, false));
            QCOMPARE(g.gamble.step(),
                     ms < DoubleUpGamble::RevealMs ? DoubleUpGamble::Step::Revealing : DoubleUpGamble::Step::Result);
        }
        QCOMPARE(g.host.calls, settled + QStringList {"revealed"});
        g.clock.advance(1'000'000);
        QCOMPARE(g.host.calls, settled + QStringList {"revealed"} + after);
        QCOMPARE(g.gamble.inProgress(), card == Hearts);
        QVERIFY(!g.clock.fireNext());
    }

    void takeWinBeforeAnyGuessHandsBackTheStake()
    {
        Gamble g(76000);
        QVERIFY(g.gamble.takeWin());
        QCOMPARE(g.host.calls, (QStringList {"ended 76000", "signal ended 76000"}));
        QCOMPARE(g.random.consumed(), std::size_t(0));
    }

    // Outside a gamble, and with values that name nothing, nothing is drawn, stored or handed.
    void refusals()
    {
        DoubleUpLog host;
        ScriptedRandom random({drawFor(Hearts)}, drawFor(Hearts));
        ManualClock clock;
        DoubleUpGamble gamble(host, random, clock);
        QVERIFY(!gamble.guessColour(Red));
        QVERIFY(!gamble.guessSuit(Hearts));
        QVERIFY(!gamble.takeWin());

        host.stake(10);
        QVERIFY(gamble.begin());
        QVERIFY(!gamble.begin()); // one gamble at a time
        QCOMPARE(gamble.amount(), 10);
        for (int colour : {-1, 2})
            QVERIFY(!gamble.guessColour(colour));
        for (int suit : {-1, 4})
            QVERIFY(!gamble.guessSuit(suit));
        QCOMPARE(gamble.guessesMade(), 0);

        QVERIFY(gamble.takeWin());
        QVERIFY(!gamble.takeWin()); // handed back once
        QVERIFY(!gamble.guessColour(Red));
        QCOMPARE(random.consumed(), std::size_t(0));
        QCOMPARE(host.calls, QStringList {"ended 10"});
    }

    // A new gamble starts with five guesses, whether the last one was taken early or ended.
    void beginStartsAfresh()
    {
        Gamble g(10);
        for (int i = 0; i < 3; ++i)
            g.guess(false, Red, Hearts);
        g.gamble.takeWin();
        QVERIFY(g.begin(10));
        QCOMPARE(g.gamble.guessesMade(), 0);
        QCOMPARE(g.gamble.lastCard(), -1);
        QVERIFY(!g.gamble.lastGuessWon());
        for (int i = 0; i < 5; ++i)
            QVERIFY(g.guess(false, Red, Diamonds));
        QCOMPARE(g.gamble.amount(), 320);

        g.gamble.takeWin();
        g.begin(10);
        g.guess(false, Black, Hearts); // lost
        g.gamble.takeWin();
        QVERIFY(g.begin(10));
        QVERIFY(!g.gamble.isLost());
        QVERIFY(g.gamble.canGuess());
    }

    // The program's generator, fixed seed, through the real guess path.
    void fairDraws()
    {
        GameRandom random(0x5eed'2024'0611ULL);
        DoubleUpLog host;
        ManualClock clock;
        DoubleUpGamble gamble(host, random, clock);
        constexpr int n = 100'000;
        std::array<int, 4> suits {};
        int colourWins = 0;
        for (int i = 0; i < n; ++i) {
            host.stake(1);
            gamble.begin();
            gamble.guessColour(i % 2 == 0 ? Red : Black);
            ++suits[gamble.lastCard()];
            if (gamble.lastGuessWon())
                ++colourWins;
            waitOutTheCard(gamble, clock);
            gamble.takeWin();
            host.calls.clear();
        }
        const double expected = n / 4.0;
        double chi2 = 0;
        for (int count : suits)
            chi2 += (count - expected) * (count - expected) / expected;
        QVERIFY2(chi2 < 11.345, qPrintable(QStringLiteral("chi-square %1").arg(chi2)));
        const double standardError = std::sqrt(n * 0.25);
        QVERIFY2(std::abs(colourWins - n / 2.0) <= 2.576 * standardError,
                 qPrintable(QStringLiteral("colour wins %1 of %2").arg(colourWins).arg(n)));
    }
};

QTEST_MAIN(TestDoubleUpGamble)
#include "tst_doubleupgamble.moc"
