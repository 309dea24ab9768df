// SPDX-License-Identifier: MIT
// A thousand games through the game session alone, under QCoreApplication with no display:
// double-ups, switches of game type, credits added and taken out, and after every step the
// stored meters give the balance.
#include "machine/creditmeters.h"

#include "support/configfolder.h"

#include "machine/gameclock.h"
#include "machine/gamesession.h"
#include "machine/settingsstore.h"
#include "rules/gametables.h"
#include "rules/lineevaluator.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"
#include "support/sessionclock.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {
// A started session of the program's own generator on a hand-moved clock.
struct Session
{
    // Members are built from the top down, so the generator and the clock exist before the session
    // takes them, and the session is destroyed first. The tests also unpack this struct with
    // structured bindings, which go by position: a member added or moved here changes what those
    // names refer to.
    GameRandom random;
    ManualClock clock;
    SettingsStore store;
    GameSession session {{random, clock}};

    explicit Session(std::uint64_t seed)
        : random(seed)
    {
        session.start();
    }
};
} // namespace

// Qt Test runs the slots in the order they are declared, and they share one settings folder. What
// the first slot stores is still there when the second starts; only betPressed() empties the
// folder first.
class TestSessionPlay : public QObject
{
    Q_OBJECT

private:
    TestConfigFolder m_config;

    // Reads a meter back through the store instead of asking the session, so the checks set stored
    // figures against the balance held in memory.
    qint64 meter(const SettingsStore &store, const QString &key) const
    {
        return store.readWhole(StoredSettings::MetersApplication, StoredSettings::MetersSection, key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QVERIFY(!QCoreApplication::instance()->inherits("QGuiApplication"));
    }

    // Each pass may switch the game type or take credits out, tops the balance up if needed, then
    // plays one game to Idle, sometimes with a double-up. The books are checked before the game
    // and after it.
    void thousandGamesKeepTheBooks()
    {
        Session s(20261214);
        auto &[random, clock, store, session] = s;
        // The player's choices have their own generator, so they use up none of the session's
        // numbers. Adding, dropping or reordering a pick() call changes the choices after it, and
        // with them the totals asserted at the end.
        std::mt19937 pick(7);

        qint64 games = 0, doubleUps = 0, switches = 0, takeOuts = 0, won = 0;
        // In less out, less played, plus won. With 1000 in and a game of 5 played, the meters give
        // 1000 - 0 - 5 + 0 = 995; a win still to be collected is in neither the balance nor the
        // won meter.
        const auto booksBalance = [&] {
            const MachineState &m = session.machine();
            const qint64 books = meter(store, StoredSettings::CredIn) - meter(store, StoredSettings::CredOut)
                                 - meter(store, StoredSettings::CredPlayed) + meter(store, StoredSettings::CredWon);
            return books == m.balance();
        };

        for (int round = 1; games < 1000; ++round) {
            QVERIFY2(round < 5000, "the session stopped starting games");
            const MachineState &m = session.machine();
            // One value in 40 switches the type and one takes credits out, so a thousand games
            // give roughly 25 switches, well clear of the bound checked at the end.
            const int action = int(pick() % 40);
            if (action == 0) {
                const int other = m.isCredits() ? GameRules::GameTypePercent : GameRules::GameTypeCredits;
                QVERIFY(session.setGameType(other));
                ++switches;
            } else if (action == 1 && m.isCredits()) {
                session.takeOutCredits();
                QCOMPARE(m.balance() + m.uncollectedWin(), 0);
                ++takeOuts;
            }
            // A win not yet collected counts as funds, because starting the next game collects it.
            // The top-up keeps enough in hand for the stake picked below, since playGame() must
            // succeed.
            if (m.isCredits() && m.balance() + m.uncollectedWin() < 400)
                QVERIFY(session.addCredits(1000));
            QVERIFY2(booksBalance(), qPrintable(QStringLiteral("before game %1").arg(games + 1)));

            QVERIFY(session.chooseLines(GameTables::LineChoices[pick() % 5]));
            QVERIFY(session.chooseBet(GameTables::BetChoices[pick() % 3]));
            // The game is counted when it starts, not when the reels stop: the stored count has to
            // be one higher while the phase is still Spinning.
            const qint64 gamesBefore = store.readWhole(StoredSettings::GamesApplication, StoredSettings::GamesSection,
                                                       StoredSettings::GamesPlayed);
            QVERIFY(session.playGame());
            QCOMPARE(session.phase(), GameSession::Phase::Spinning);
            ++games;
            QCOMPARE(store.readWhole(StoredSettings::GamesApplication, StoredSettings::GamesSection,
                                     StoredSettings::GamesPlayed),
                     gamesBefore + 1);
            QVERIFY(!session.playGame()); // one game at a time

            // The reels move only when the clock is fired by hand. The cap turns a spin that never
            // ends into a failure instead of a hang.
            for (int steps = 0; session.spinning(); ++steps) {
                QVERIFY(steps < 2000);
                QVERIFY(clock.fireNext());
            }
            QCOMPARE(session.phase(), GameSession::Phase::EndPause);
            // The reels rest on a window that pays what was worked out before they moved.
            SymbolWindow shown {};
            QVERIFY(session.reelStops().has_value());
            // The arrays count from 0 and result() takes its rows from 1, so k = 1 with row = 0
            // fills shown[0][0] from result(0, rest, 1).
            for (int k = 1; k <= GameTables::ReelCount; ++k) {
                const int rest = ReelOutcome::restStop((*session.reelStops())[std::size_t(k - 1)],
                                                       GameTables::SpinLengths[std::size_t(k - 1)]);
                for (int row = 0; row < 3; ++row)
                    shown[std::size_t(k - 1)][std::size_t(row)] = ReelOutcome::result(k - 1, rest, int(row + 1));
            }
            const LineWins paid = LineEvaluator::evaluate(shown, m.values().linesPlayed, m.values().betPerLine);
            QCOMPARE(paid.perCredit, session.outcome().perCredit);
            QCOMPARE(paid.total, session.outcome().total);
            const qint32 win = session.outcome().total;
            QVERIFY(SessionClock::endPause(session, clock));
            won += win;
            QCOMPARE(m.doubleUpOffered(), win > 0);

            // The second test draws from pick() only after a win, so the sequence of choices
            // depends on the games' results too.
            if (win > 0 && pick() % 2 == 0) {
                QVERIFY(session.beginDoubleUp());
                QCOMPARE(session.phase(), GameSession::Phase::DoubleUp);
                QVERIFY(!session.playGame()); // nothing starts while a win is gambled
                const DoubleUpGamble &gamble = session.doubleUp();
                const int guesses = 1 + int(pick() % 3);
                for (int g = 0; g < guesses && gamble.canGuess(); ++g) {
                    if (pick() % 2)
                        QVERIFY(session.guessColour(int(pick() % 2)));
                    else
                        QVERIFY(session.guessSuit(int(pick() % 4)));
                    // Stored before anything could show the card.
                    QSettings ini(m_config.path() + QStringLiteral("/farrowind/Machine.ini"), QSettings::IniFormat);
                    QCOMPARE(ini.value(QStringLiteral("gamble/Amount")).toLongLong(), qint64(gamble.amount()));
                    QCOMPARE(ini.value(QStringLiteral("gamble/Guesses")).toInt(), gamble.guessesMade());
                    // The card is turned only after both comparisons; turned earlier, they would
                    // no longer show that the guess was stored first.
                    QVERIFY(SessionClock::revealCard(session, clock));
                }
                // A loss or the fifth guess has ended the gamble by itself.
                QCOMPARE(gamble.inProgress(), !gamble.isFinished());
                if (gamble.inProgress())
                    QVERIFY(session.takeWin());
                ++doubleUps;
            }
            QVERIFY(SessionClock::countUp(session, clock));
            QCOMPARE(session.phase(), GameSession::Phase::Idle);
            QVERIFY2(booksBalance(), qPrintable(QStringLiteral("after game %1").arg(games)));
        }
        // Without these lower bounds a run whose picks never reached a double-up, a switch or a
        // take-out would still pass.
        QVERIFY(doubleUps > 50);
        QVERIFY(switches > 5);
        QVERIFY(takeOuts > 5);
        QVERIFY(won > 0);
    }

    // Autoplay to its game limit four times over, double-ups to their end and a reality check
    // between games: nothing moves the session but the player's own actions and the clock's
    // next wake.
    void playsByTheClockAlone()
    {
        Session s(20261219);
        auto &[random, clock, store, session] = s;
        std::mt19937 pick(11);
        QVERIFY(session.addCredits(100'000));
        QVERIFY(session.chooseLines(10));
        SaferPlaySettings limits;
        limits.gameLimit = 100;
        limits.realityCheckMinutes = 15;
        session.setSaferPlay(limits);

        int realityChecks = 0, doubleUps = 0, endedByThemselves = 0;
        bool taking = false;
        QStringList notices;
        connect(&session, &GameSession::realityCheckDue, this, [&] { ++realityChecks; });
        connect(&session, &GameSession::notice, this, [&](const QString &text) { notices << text; });
        const DoubleUpGamble &gamble = session.doubleUp();
        // The flag is true only while takeWin() runs below, so an ending signalled during that
        // call adds 0 and one that comes from a guess adds 1.
        connect(&gamble, &DoubleUpGamble::ended, this, [&] { endedByThemselves += !taking; });

        for (int round = 1; round <= 4; ++round) {
            const qint64 gamesBefore = session.sessionFigures().games;
            session.setAutoPlay(true);
            // Autoplay going off is not enough to leave: the last game may still be spinning or
            // counting up, so the loop also waits for Idle.
            for (int wakes = 0; session.machine().autoPlayOn() || session.phase() != GameSession::Phase::Idle;) {
                QVERIFY(++wakes < 1'000'000);
                if (session.realityCheckPending()) {
                    session.answerRealityCheck(true); // play goes on, autoplay with it
                    continue;
                }
                // The chance is drawn again at each wake of the count-up, so a long count-up is
                // more likely to lead to a double-up.
                if (session.phase() == GameSession::Phase::CountUp && session.machine().canTakeDoubleUp()
                    && pick() % 4 == 0) {
                    QVERIFY(session.beginDoubleUp());
                    ++doubleUps;
                }
                // The gamble waits for the player here, so the clock is not fired. Guesses are
                // made at counts 0, 1 and 2, and at 3 the win is taken; a loss ends it sooner.
                if (gamble.step() == DoubleUpGamble::Step::Choosing) {
                    if (gamble.guessesMade() < 3) {
                        QVERIFY(session.guessColour(int(pick() % 2)));
                    } else {
                        taking = true;
                        QVERIFY(session.takeWin());
                        taking = false;
                    }
                    continue;
                }
                QVERIFY(clock.fireNext());
            }
            // The session's figures run on through the four rounds, so each round is measured from
            // its own starting count.
            QCOMPARE(session.sessionFigures().games - gamesBefore, 100);
            QCOMPARE(notices.last(), QStringLiteral("Autoplay stopped: 100 games played, your limit"));
            // The notice is on show until its time on the clock has run.
            QCOMPARE(session.shownNotice(), notices.last());
            clock.advanceMs(GameSession::NoticeMs);
            QCOMPARE(session.shownNotice(), QString());
        }
        QVERIFY(realityChecks >= 1);
        QVERIFY(doubleUps > 10);
        QVERIFY(endedByThemselves > 0);
        QVERIFY(!gamble.inProgress());
        const qint64 books = meter(store, StoredSettings::CredIn) - meter(store, StoredSettings::CredOut)
                             - meter(store, StoredSettings::CredPlayed) + meter(store, StoredSettings::CredWon);
        QCOMPARE(books, session.machine().balance());
    }

    // A BET button chooses the bet and plays at it; a balance that cannot pay that stake
    // starts nothing and asks for credits, and while a win counts up the bet stays as it was.
    void betPressed()
    {
        // Emptied before the session is built, because the first press below relies on a balance
        // of nothing.
        m_config.clear();
        Session s(7);
        auto &[random, clock, store, session] = s;
        QSignalSpy needed(&session, &GameSession::creditsNeeded);
        QVERIFY(!session.betPressed(1));
        QCOMPARE(needed.size(), 1);
        QVERIFY(session.addCredits(30));
        QVERIFY(!session.betPressed(3)); // not a bet the game offers
        QVERIFY(session.betPressed(20));
        QCOMPARE(session.machine().values().betPerLine, 20);
        // One line at 20 is staked from the 30 added, which leaves 10.
        QCOMPARE(session.machine().balance(), 10);
        SessionClock::spin(session, clock);
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
        // This leans on the seed: with 10 left, the game just played must not have won enough to
        // pay a stake of 20.
        QVERIFY(!session.betPressed(20));
        // Still only the second signal, so the refused bet of 3 asked for no credits.
        QCOMPARE(needed.size(), 2);
        QVERIFY(session.betPressed(10));
        QCOMPARE(session.machine().values().betPerLine, 10);
    }
};

// Builds a QCoreApplication, which is what initTestCase() checks for.
QTEST_GUILESS_MAIN(TestSessionPlay)
#include "tst_sessionplay.moc"
