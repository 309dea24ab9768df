// SPDX-License-Identifier: MIT
// The machine's figures and which actions it allows, without any screen.
#include "machine/machinestate.h"

#include <QSignalSpy>
#include <QTest>

using Phase = MachineState::Phase;

namespace {
// A Percent machine, ready to play.
void startPercent(MachineState &m)
{
    m.setPhase(Phase::Idle);
    QVERIFY(m.setGameType(-1));
}

// One game: its stake taken, the reels at rest, its win settled.
void playOnce(MachineState &m, qint32 stake, qint32 win)
{
    m.startGame(stake);
    m.reelsStopped(win);
    m.endGame(win);
}
} // namespace

class TestMachineState : public QObject
{
    Q_OBJECT

private slots:
    void allowedActions_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("countingUp");
        QTest::addColumn<bool>("gambling");
        // start a game, choose a bet, choose lines, switch the type
        QTest::addColumn<QList<bool>>("allowed");
        QTest::newRow("starting") << int(Phase::Starting) << false << false << QList<bool> {false, false, false, true};
        QTest::newRow("idle") << int(Phase::Idle) << false << false << QList<bool> {true, true, true, true};
        QTest::newRow("counting up") << int(Phase::Idle) << true << false << QList<bool> {false, false, true, false};
        QTest::newRow("gambling") << int(Phase::Idle) << false << true << QList<bool> {false, false, false, false};
        QTest::newRow("spinning") << int(Phase::Spinning) << false << false << QList<bool> {false, false, false, false};
        QTest::newRow("end pause") << int(Phase::EndPause) << false << false
                                   << QList<bool> {false, false, false, false};
    }
    void allowedActions()
    {
        QFETCH(int, phase);
        QFETCH(bool, countingUp);
        QFETCH(bool, gambling);
        QFETCH(QList<bool>, allowed);
        MachineState m;
        m.setPhase(Phase::Idle);
        if (gambling) {
            m.reelsStopped(10);
            m.endGame(10);
            while (m.countUpTick()) { }
            m.beginDoubleUp();
        }
        if (countingUp)
            m.startCountUp(10);
        m.setPhase(Phase(phase));
        QCOMPARE((QList<bool> {m.canStartGame(), m.canChooseBet(), m.canChooseLines(), m.canSwitchGameType()}),
                 allowed);
    }

    // Credits in, a game, its win, the double-up and a take-out: each figure where it belongs.
    void creditsThroughAGame()
    {
        MachineState m;
        QSignalSpy changed(&m, &MachineState::changed);
        m.setPhase(Phase::Idle);
        QVERIFY(m.addCredits(100));
        m.startGame(20);
        QCOMPARE(m.balance(), 80);
        QCOMPARE(m.lastStake(), 20);
        m.reelsStopped(40);
        QVERIFY(!m.doubleUpOffered()); // offered only once the pause is over
        m.endGame(40);
        QVERIFY(m.doubleUpOffered());
        QCOMPARE(m.uncollectedWin(), 40);
        QCOMPARE(m.countUpStep(), 4);
        QCOMPARE(m.beginDoubleUp(), 40);
        QCOMPARE(m.uncollectedWin(), 0);
        QCOMPARE(m.amountInGamble(), 40);
        m.endDoubleUp(160);
        QCOMPARE(m.uncollectedWin(), 160);
        QCOMPARE(m.amountInGamble(), 0);
        const MachineState::Payout out = m.takeOut();
        QCOMPARE(out.out, 240);
        QCOMPARE(out.won, 160);
        QCOMPARE(m.balance() + m.uncollectedWin(), 0);
        QVERIFY(changed.count() > 0);
    }

    void balanceKeepsTo32Bits()
    {
        MachineState m;
        m.setPhase(Phase::Idle);
        QVERIFY(m.addCredits(MachineState::BalanceTop));
        QVERIFY(!m.addCredits(1));
        m.restoreCredits(99999999999, -5);
        QCOMPARE(m.balance(), MachineState::BalanceTop);
        QCOMPARE(m.uncollectedWin(), 0);
    }

    // In the Percent type nothing is money: no take-out, and no win collects.
    void percentTypeHoldsNoMoney()
    {
        MachineState m;
        startPercent(m);
        playOnce(m, 10, 20);
        QCOMPARE(m.played(), 10);
        QCOMPARE(m.collectWin(), 0);
        const MachineState::Payout out = m.takeOut();
        QCOMPARE(out.out, 0);
        QCOMPARE(out.won, 0);
        while (m.countUpTick()) { }
        QCOMPARE(m.returned(), 20);
        QCOMPARE(m.percent(), 200.0);
        MachineState::Payout onSwitch {1, 1};
        QVERIFY(m.setGameType(0, &onSwitch));
        QCOMPARE(onSwitch.out, 0); // leaving Percent pays nothing out
        QCOMPARE(m.uncollectedWin(), 0);
    }

    // A win is counted up in tenths, at least one credit a step; the last step takes what is
    // left, and the percent follows the return once the count-up ends.
    void countUpSteps_data()
    {
        QTest::addColumn<int>("win");
        QTest::addColumn<QList<qint32>>("steps");
        QTest::newRow("5") << 5 << QList<qint32> {1, 1, 1, 1, 1};
        QTest::newRow("15") << 15 << QList<qint32> {2, 2, 2, 2, 2, 2, 2, 1};
        QTest::newRow("25") << 25 << QList<qint32> {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
        QTest::newRow("40") << 40 << QList<qint32> {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    }
    void countUpSteps()
    {
        QFETCH(int, win);
        QFETCH(QList<qint32>, steps);
        MachineState m;
        startPercent(m);
        playOnce(m, 1, 0);
        playOnce(m, 20, win); // 21 played
        QList<qint32> seen;
        for (bool more = true; more && seen.size() < 100;) {
            const qint64 before = m.returned();
            more = m.countUpTick();
            seen << qint32(m.returned() - before);
            QCOMPARE(m.percent(), more ? 0.0 : win / 21.0 * 100);
        }
        QCOMPARE(seen, steps);
    }

    void percentWithNothingPlayedStaysShown()
    {
        MachineState m;
        startPercent(m);
        m.startCountUp(3);
        while (m.countUpTick()) { }
        QCOMPARE(m.returned(), 3);
        QCOMPARE(m.percent(), 0.0);
    }

    // A win offered again after a restart was never counted up in this run: taking it to the
    // double-up takes nothing off what was returned, which never reads below nothing.
    void offerRestoredLeavesTheReturnAtNothing()
    {
        MachineState m;
        m.setPhase(Phase::Idle);
        m.restoreCredits(995, 10);
        m.restoreOffer(10);
        QCOMPARE(m.beginDoubleUp(), 10);
        QCOMPARE(m.returned(), 0);
        m.endDoubleUp(0);
        QVERIFY(m.returned() >= 0);
    }
};

QTEST_GUILESS_MAIN(TestMachineState)
#include "tst_machinestate.moc"
