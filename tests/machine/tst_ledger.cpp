// SPDX-License-Identifier: MIT
// The rules of the money as functions: a state and an action in, the next state and what
// the meters record out, or a refusal. No file, no clock.
#include "machine/ledger.h"

#include <QTest>

#include <functional>

using Phase = MachineState::Phase;
using Action = std::function<Ledger::Result(const GameState &)>;
// QTest stores a column's values in QVariant, so these types have to be known to Qt's meta-object
// system before addColumn and QFETCH will compile with them.
Q_DECLARE_METATYPE(GameState)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(MeterChange)

namespace {
// Kept in 64 bits so that sums past the balance's limit, such as 2 * Top in a row below, do not
// overflow in the test itself.
constexpr qint64 Top = MachineState::BalanceTop;

// An idle machine of the type, holding balance and an uncollected win.
GameState idle(qint64 balance, qint64 win = 0, int type = GameRules::GameTypeCredits)
{
    // The books stay at their defaults, all zero. moneyMoves depends on this: it compares the
    // books after one action directly with the meters of that action.
    GameState s;
    s.machine.cycle = Phase::Idle;
    s.machine.values.gameType = type;
    s.machine.balance = balance;
    s.machine.uncollectedWin = win;
    return s;
}

// A win of `win` offered for the double-up, as a game's end leaves it.
GameState offered(qint64 balance, qint32 win)
{
    // The win stands in two figures at once, as uncollected and as the double-up's stake, and the
    // last history record carries it as its total.
    GameState s = idle(balance, win);
    s.machine.doubleUpStake = win;
    s.machine.doubleUpOffered = true;
    s.history << GameRecord {};
    s.history.last().total = win;
    return s;
}

// The stake is worked out from lines and bet because startGame refuses a game whose stake differs
// from their product. The tests here check nothing about the stops.
GameInFlight game(int lines, int bet)
{
    GameInFlight g;
    g.lines = lines;
    g.bet = bet;
    g.stake = lines * bet;
    g.stops = {1, 2, 3, 4, 5};
    return g;
}

// Ends the game in s with a fixed moment, so that no result depends on the day the test runs.
Ledger::Result ended(const GameState &s, qint32 win)
{
    return Ledger::endGame(s, win, {}, QDateTime::fromSecsSinceEpoch(0));
}
} // namespace

// Ledger's functions leave the state they are given alone and return a new one in next, so the
// longer tests chain calls by passing one result's next to the following action. A refusal is an
// empty result, which is why has_value or QVERIFY comes before next is read.
class TestLedger : public QObject
{
    Q_OBJECT

private slots:
    // Each action from a state: refused, or the next balance, uncollected win and meters.
    void moneyMoves_data()
    {
        // A row streams its values in the order of these columns and with exactly these types,
        // hence the qint64(...) around plain numbers below.
        QTest::addColumn<GameState>("state");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("win");
        QTest::addColumn<MeterChange>("meters");

        // The lambdas are wrapped as Action to match the column's type. They capture by value
        // because they run in moneyMoves, after this function and its parameters are gone.
        const auto add = [](qint64 n) { return Action([=](const GameState &s) { return Ledger::addCredits(s, n); }); };
        const Action takeOut = [](const GameState &s) { return Ledger::takeOut(s); };
        const Action collect = [](const GameState &s) { return Ledger::collectWin(s); };
        const auto start = [](int lines, int bet) {
            return Action([=](const GameState &s) { return Ledger::startGame(s, game(lines, bet)); });
        };
        const auto toType = [](int type) {
            return Action([=](const GameState &s) { return Ledger::switchGameType(s, type); });
        };
        const int percent = GameRules::GameTypePercent;

        QTest::newRow("add") << idle(0) << add(100) << true << qint64(100) << qint64(0) << MeterChange {.in = 100};
        // The top itself can be reached. One credit more, in the next row, refuses the whole
        // amount and does not add the part that would fit.
        QTest::newRow("add to the top") << idle(Top - 5) << add(5) << true << Top << qint64(0) << MeterChange {.in = 5};
        QTest::newRow("add past the top") << idle(Top - 5) << add(6) << false << qint64() << qint64() << MeterChange {};
        QTest::newRow("add a negative amount")
            << idle(50) << add(-10) << false << qint64() << qint64() << MeterChange {};
        QTest::newRow("add in Percent") << idle(0, 0, percent) << add(100) << false << qint64() << qint64()
                                        << MeterChange {};
        // An uncollected win is paid out with the balance, 250 + 40 = 290, and is recorded as won
        // in the same step. The books then move by -290 + 40 = -250, exactly what the balance
        // loses.
        QTest::newRow("take out") << idle(250, 40) << takeOut << true << qint64(0) << qint64(0)
                                  << MeterChange {.out = 290, .won = 40};
        QTest::newRow("take out past 32 bits")
            << idle(Top, Top) << takeOut << true << qint64(0) << qint64(0) << MeterChange {.out = 2 * Top, .won = Top};
        QTest::newRow("take out in Percent")
            << idle(0, 20, percent) << takeOut << false << qint64() << qint64() << MeterChange {};
        // Percent holds no credits, so switching to it empties the machine as a take-out does: 500
        // + 20 = 520 out, with the win of 20 recorded as won.
        QTest::newRow("to Percent pays out") << idle(500, 20) << toType(percent) << true << qint64(0) << qint64(0)
                                             << MeterChange {.out = 520, .won = 20};
        // A win in Percent is a shown figure and not credits, so the switch drops it and no meter
        // moves.
        QTest::newRow("from Percent pays nothing")
            << idle(0, 20, percent) << toType(0) << true << qint64(0) << qint64(0) << MeterChange {};
        GameState spinning = idle(500);
        spinning.machine.cycle = Phase::Spinning;
        QTest::newRow("no switch while spinning")
            << spinning << toType(percent) << false << qint64() << qint64() << MeterChange {};
        // The phase is still Idle here, so it is the remaining count-up alone that has to cause
        // the refusal.
        GameState countingUp = idle(500, 20);
        countingUp.machine.countUpRemaining = 10;
        QTest::newRow("no switch while counting up")
            << countingUp << toType(percent) << false << qint64() << qint64() << MeterChange {};
        QTest::newRow("collect") << idle(995, 10) << collect << true << qint64(1005) << qint64(0)
                                 << MeterChange {.won = 10};
        // Unlike adding credits, collecting takes what fits: there is room for 4 of the 10, so 6
        // stay uncollected and won records 4, not 10.
        QTest::newRow("collect up to the top")
            << idle(Top - 4, 10) << collect << true << Top << qint64(6) << MeterChange {.won = 4};
        QTest::newRow("nothing to collect") << idle(995) << collect << false << qint64() << qint64() << MeterChange {};
        QTest::newRow("start") << idle(10) << start(1, 5) << true << qint64(5) << qint64(0)
                               << MeterChange {.played = 5, .games = 1};
        // The balance of 3 does not cover the stake of 5, but the win is collected first: 3 + 3 -
        // 5 = 1. Both movements are recorded in one change.
        QTest::newRow("start collects the win") << idle(3, 3) << start(1, 5) << true << qint64(1) << qint64(0)
                                                << MeterChange {.played = 5, .won = 3, .games = 1};
        QTest::newRow("start with too little")
            << idle(4, 0) << start(1, 5) << false << qint64() << qint64() << MeterChange {};
        // Balance and win together come to 40 + 9 = 49, one short of the stake of 10 * 5 = 50.
        QTest::newRow("start at 10 lines with 49")
            << idle(40, 9) << start(10, 5) << false << qint64() << qint64() << MeterChange {};
        // The stake of 200 is neither asked of the empty balance nor recorded as played; the game
        // is still counted.
        QTest::newRow("start in Percent plays free")
            << idle(0, 0, percent) << start(10, 20) << true << qint64(0) << qint64(0) << MeterChange {.games = 1};
        QTest::newRow("no start while counting up")
            << countingUp << start(1, 1) << false << qint64() << qint64() << MeterChange {};
        // The balance of 100 covers both the stated stake of 1 and the proper 3 * 5 = 15, so it is
        // the mismatch that gets the game refused.
        QTest::newRow("no start of a stake that is not lines by bet") << idle(100) << Action([](const GameState &s) {
            GameInFlight g = game(3, 5);
            g.stake = 1;
            return Ledger::startGame(s, g);
        }) << false << qint64() << qint64() << MeterChange {};
    }
    void moneyMoves()
    {
        QFETCH(GameState, state);
        QFETCH(Action, action);
        QFETCH(bool, allowed);
        QFETCH(qint64, balance);
        QFETCH(qint64, win);
        QFETCH(MeterChange, meters);
        const Ledger::Result step = action(state);
        QCOMPARE(step.has_value(), allowed);
        // A refused action has no next state to look at, so the figures in such rows are mere
        // fillers.
        if (!step)
            return;
        QCOMPARE(step->next.machine.balance, balance);
        QCOMPARE(step->next.machine.uncollectedWin, win);
        QVERIFY(step->meters == meters);
        // The books grow by what the meters record, and keep in - out - played + won.
        const MeterTotals &b = step->next.books;
        QCOMPARE(b.in, meters.in);
        QCOMPARE(b.out, meters.out);
        QCOMPARE(b.played, meters.played);
        QCOMPARE(b.won, meters.won);
        QCOMPARE(b.games, meters.games);
        // The change number goes up by one per action however many meters move, and stays at 0
        // when none does, as in the switch from Percent.
        QCOMPARE(b.change, meters == MeterChange {} ? 0 : 1);
    }

    // A game through to the double-up and out: every figure as the ledger leaves it.
    void aGameThroughTheDoubleUp()
    {
        const Ledger::Result started = Ledger::startGame(idle(100), game(1, 20));
        QVERIFY(started);
        QCOMPARE(started->next.machine.cycle, Phase::Spinning);
        QCOMPARE(started->next.books.stake, 20);
        GameState s = started->next;
        // Set by hand, since the ledger has no clock to bring the reels to rest: the win to offer,
        // then the pause in which a game ends.
        s.machine.doubleUpStake = 40; // the reels rest on a win of 40
        s.machine.cycle = Phase::EndPause;
        const Ledger::Result end = ended(s, 40);
        QVERIFY(end);
        const GameState &e = end->next;
        QVERIFY(e.machine.doubleUpOffered);
        QCOMPARE(e.machine.uncollectedWin, 40);
        // A tenth of the win of 40 for each count-up step.
        QCOMPARE(e.machine.countUpStep, 4);
        QVERIFY(!e.game);
        QCOMPARE(e.history.size(), 1);
        QCOMPARE(e.history.last().total, 40);
        QCOMPARE(e.play.session.games, 1);
        QCOMPARE(e.books.held, 40);
        // Ending a game moves no meter. The win is held for the player and is recorded as won once
        // it is collected or paid out.
        QVERIFY(end->meters == MeterChange {});

        const Ledger::Result gamble = Ledger::beginDoubleUp(e);
        QVERIFY(gamble);
        QCOMPARE(gamble->next.machine.uncollectedWin, 0);
        QCOMPARE(gamble->next.machine.amountInGamble, 40);
        QCOMPARE(gamble->next.books.held, 40); // in the double-up, still the player's
        // The win has moved from uncollected to the gamble, so there is nothing left to begin a
        // second one with.
        QVERIFY(!Ledger::beginDoubleUp(gamble->next));
        const Ledger::Result guessed =
            Ledger::gambleGuessed(gamble->next, QStringLiteral("red"), QStringLiteral("hearts"), 80);
        QVERIFY(guessed);
        QCOMPARE(guessed->next.history.last().guesses.size(), 1);
        const Ledger::Result taken = Ledger::endDoubleUp(guessed->next, 80);
        QVERIFY(taken);
        QCOMPARE(taken->next.machine.uncollectedWin, 80);
        QCOMPARE(taken->next.history.last().gambleResult, 80);
        // The double-up's net is what came back less what went in: 80 - 40 = 40.
        QCOMPARE(taken->next.play.session.doubleUpNet, 40);
        QCOMPARE(taken->next.play.history.points().last().net, taken->next.play.session.net());
        QVERIFY(!Ledger::endDoubleUp(taken->next, 80));
        const Ledger::Result out = Ledger::takeOut(taken->next);
        // The start left 100 - 20 = 80 credits, and the gamble's 80 are paid out with them: 160
        // out, 80 of it won.
        QVERIFY(out->meters == (MeterChange {.out = 160, .won = 80}));
    }

    // The history keeps the last ten games, oldest first.
    void historyKeepsTen()
    {
        GameState s = idle(1000);
        // Game n wins n, so a record's total tells which game it came from. After twelve games the
        // records of 1 and 2 are gone and the oldest left is 3.
        for (int n = 1; n <= 12; ++n) {
            const Ledger::Result started = Ledger::startGame(s, game(1, 1));
            QVERIFY(started);
            const Ledger::Result end = ended(started->next, n);
            QVERIFY(end);
            s = end->next;
            // Without this the next startGame would be refused, since the win just ended is still
            // to be counted up.
            s.machine.countUpRemaining = 0;
        }
        QCOMPARE(s.history.size(), 10);
        QCOMPARE(s.history.first().total, 3);
        QCOMPARE(s.history.last().total, 12);
        // The statistics count all twelve games; the limit of ten applies to the history records.
        QCOMPARE(s.play.allTime.games, 12);
    }

    // A change is numbered, with the meters before it, only when a meter moves.
    void changesAreNumbered()
    {
        const Ledger::Result added = Ledger::addCredits(idle(0), 100);
        QCOMPARE(added->next.books.change, 1);
        QVERIFY(added->next.books.before == MeterFigures {});
        const Ledger::Result again = Ledger::addCredits(added->next, 50);
        QCOMPARE(again->next.books.change, 2);
        QVERIFY(again->next.books.before == (MeterFigures {.in = 100}));
        // Resetting the statistics moves no meter, so the number stays at 2.
        const Ledger::Result reset = Ledger::resetStatistics(again->next);
        QCOMPARE(reset->next.books.change, 2);
    }

    // A win offered again after a restart was never counted up in this run: taking it to the
    // double-up takes nothing off what was returned, which never reads below nothing.
    void offerRestoredLeavesTheReturnAtNothing()
    {
        // Nothing has been counted up in this state, so taking the win of 10 off the return would
        // give -10.
        GameState s = offered(995, 10);
        const Ledger::Result gamble = Ledger::beginDoubleUp(s);
        QVERIFY(gamble);
        QCOMPARE(gamble->next.machine.returned, 0);
    }

    // In the Percent type the stake is counted as played and the return follows the count-up.
    void percentCountsWhatIsPlayed()
    {
        const Ledger::Result started = Ledger::startGame(idle(0, 0, GameRules::GameTypePercent), game(1, 10));
        QCOMPARE(started->next.machine.played, 10);
        GameState s = started->next;
        s.machine.doubleUpStake = 20;
        const Ledger::Result end = ended(s, 20);
        // A copy of the figures, so the count-up can be played through here while end keeps the
        // state the ledger returned.
        MachineState::Figures f = end->next.machine;
        QCOMPARE(f.uncollectedWin, 20); // shown only
        QCOMPARE(end->next.books.held, 0);
        // The return grows before the remainder shrinks because both lines work out the same step
        // from the remainder. In the other order the last step could come out too small.
        while (f.countUpRemaining > 0) {
            f.returned += std::min(f.countUpStep, f.countUpRemaining);
            f.countUpRemaining -= std::min(f.countUpStep, f.countUpRemaining);
        }
        f.updatePercent();
        // 20 returned for 10 played.
        QCOMPARE(f.percent, 200.0);
    }

    // A win is counted up in tenths, at least one credit a step; the last step takes what is
    // left.
    void countUpSteps_data()
    {
        QTest::addColumn<int>("win");
        QTest::addColumn<QList<qint32>>("steps");
        // A tenth of 5 is half a credit, so the minimum of one credit a step applies.
        QTest::newRow("5") << 5 << QList<qint32> {1, 1, 1, 1, 1};
        // Tenths that end in a half go to the even number: 1.5 becomes 2 here, and 2.5 becomes 2
        // in the row for 25. Seven steps of 2 make 14, which leaves 1 for the last.
        QTest::newRow("15") << 15 << QList<qint32> {2, 2, 2, 2, 2, 2, 2, 1};
        QTest::newRow("25") << 25 << QList<qint32> {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
        QTest::newRow("40") << 40 << QList<qint32> {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    }
    void countUpSteps()
    {
        QFETCH(int, win);
        QFETCH(QList<qint32>, steps);
        MachineState m;
        m.setPhase(Phase::Idle);
        m.startCountUp(win);
        QCOMPARE(m.phase(), Phase::CountUp);
        QVERIFY(!m.canStartGame());
        QList<qint32> seen;
        // countUpTick returns false on the step that finishes the count, and that step is still
        // noted. The limit of 100 keeps a count that never finishes from hanging the test.
        for (bool more = true; more && seen.size() < 100;) {
            const qint64 before = m.returned();
            more = m.countUpTick();
            seen << qint32(m.returned() - before);
        }
        QCOMPARE(seen, steps);
        QCOMPARE(m.phase(), Phase::Idle);
        QVERIFY(m.canStartGame());
    }

    // A start puts back what was stored: the balance within the 32-bit limits, no win below 0.
    void restoredWithinTheLimits()
    {
        // The balance given is far past 32 bits and comes back as Top; the negative win comes back
        // as 0.
        MachineState::Figures f;
        Ledger::restoreCredits(f, 99999999999, -5);
        QCOMPARE(f.balance, Top);
        QCOMPARE(f.uncollectedWin, 0);
    }
};

QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"
