// SPDX-License-Identifier: MIT
// Every control a player can reach, clicked in every state of the game, in both game types;
// then very large balances and amounts, and a change of game type during a count-up.
// After every click and every timer step the numbers on screen must stay whole 32-bit
// figures (the percent a finite one), no stored value may go down, nothing may pay a win
// while it is in the double-up, Percent play moves no meter, and in the Credits type the
// balance must equal the stored credits in - out - played + won, across every type switch.
#include "support/gamefixture.h"

#include "rules/cardgamble.h"
#include "ui/dialogs/playermenu.h"
#include "ui/screens/doubleupscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <limits>

using namespace StoredSettings;
using Phase = DoubleUpGamble::Step;

namespace {
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

enum class State { Idle, Spinning, Stopped, CountingUp, Choosing, Revealing, Result };

const QStringList MainControls = {"bet1",   "bet2",   "bet3",     "bet4",     "bet5",      "lines1", "lines2", "lines3",
                                  "lines4", "lines5", "autoplay", "doubleup", "scorecard", "menu",   "quit"};
const QStringList MenuControls = {"creditsOption",    "percentOption", "increment100",     "increment1000",
                                  "raiseButton",      "lowerButton",   "addCreditsButton", "takeOutButton:yes",
                                  "takeOutButton:no", "exitButton"};
const QStringList GambleControls = {"red", "black", "spade", "club", "heart", "diamond", "back"};
const QStringList MeterKeys = {CredIn, CredOut, CredPlayed, CredWon};
const QStringList StoredNames = MeterKeys + QStringList {GamesPlayed};

QString configHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// Every machine starts from empty stored meters, or from what `stored` leaves there.
struct EmptyStore
{
    explicit EmptyStore(const std::function<void()> &stored)
    {
        QDir(configHome() + QStringLiteral("/farrowind")).removeRecursively();
        if (stored)
            stored();
    }
};

// A whole game that checks itself: what a player sees and what is stored.
struct Machine : EmptyStore, Game
{
    QList<qint64> lastStored = QList<qint64>(5, 0); // the four meters, then the games count
    bool wasPercent = false;
    bool shownGambling = false;
    qint64 wonWhenGambleShown = 0;
    int unloads = 0;

    explicit Machine(const std::function<void()> &stored = {})
        : EmptyStore(stored)
    {
        QObject::connect(&navigator(), &GameNavigator::quitRequested, [this] { ++unloads; });
    }

    qint64 stored(int k) const
    {
        return k < 4 ? store.readWhole(MetersApplication, MetersSection, MeterKeys[k])
                     : store.readWhole(GamesApplication, GamesSection, GamesPlayed);
    }
    qint64 balance() { return num(s().balanceValue); }

    template<typename T = QAbstractButton> T *menuControl(const QString &name)
    {
        auto *control = menu().findChild<T *>(name);
        if (!control)
            qFatal("the menu has no %s", qPrintable(name));
        return control;
    }
    PictureButton *gambleControl(const QString &name)
    {
        auto *control = qobject_cast<PictureButton *>(doubleUp().control(name));
        if (!control)
            qFatal("the double-up has no button %s", qPrintable(name));
        return control;
    }
    bool gambling() { return doubleUp().isShown(); }

    // A menu control clicked, the question it asks (Take Out, a switch to Percent that pays
    // out) answered from inside its own event loop.
    void clickAnswering(const QString &name, QMessageBox::StandardButton answer)
    {
        QTimer answering;
        answering.setInterval(0);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(answer)->click();
        });
        answering.start();
        menuControl(name)->click();
    }

    // The menu is a window of its own; the double-up covers the main screen while it is up.
    bool canReach(const QString &control)
    {
        if (MenuControls.contains(control))
            return menuShown();
        return GambleControls.contains(control) == gambling();
    }

    // One click as a player would make it.
    void click(const QString &control)
    {
        MainScreen &m = s();
        if (MenuControls.contains(control)) {
            const QString name = control.section(u':', 0, 0);
            clickAnswering(name, control.endsWith(QStringLiteral(":no")) ? QMessageBox::No : QMessageBox::Yes);
        } else if (GambleControls.contains(control)) {
            gambleControl(control)->click();
        } else if (control.startsWith(QStringLiteral("bet"))) {
            m.betButtons[control.right(1).toInt()]->click();
        } else if (control.startsWith(QStringLiteral("lines"))) {
            m.lineButtons[control.right(1).toInt()]->click();
        } else if (control == QStringLiteral("autoplay")) {
            m.autoPlayButton->click();
        } else if (control == QStringLiteral("doubleup")) {
            m.doubleUpButton->click();
        } else if (control == QStringLiteral("menu")) {
            m.menuButton->click();
        } else if (control == QStringLiteral("scorecard")) {
            // The scorecard blocks until its "Exit Scorecard" button is pressed.
            QTimer::singleShot(0, &view, [this] {
                for (QGraphicsItem *item : view.scene()->items())
                    if (auto *exit = qobject_cast<PictureButton *>(item->toGraphicsObject()))
                        exit->click();
            });
            m.scoreCardButton->click();
            QVERIFY(!scoreCardOpen());
        } else if (control == QStringLiteral("quit")) {
            const bool allowed = session().machine().readyToPlay();
            const int before = unloads;
            m.quitButton->click();
            QCOMPARE(unloads - before, allowed ? 1 : 0);
        } else {
            qFatal("no control %s", qPrintable(control));
        }
    }

    // What must hold at every moment.
    void check(const QString &when)
    {
        MainScreen &m = s();
        const std::pair<TextLabel *, const char *> numbers[] = {{m.balanceValue, "played"},
                                                                {m.returnValue, "scored"},
                                                                {m.winValue, "winValue"},
                                                                {m.stakeValue, "stakeValue"}};
        for (const auto &[label, name] : numbers) {
            const QString text = label->text();
            const QString shown = QStringLiteral("%1: %2 shows %3").arg(when, QLatin1String(name), text);
            bool whole = false;
            const qint64 n = text.toLongLong(&whole);
            QVERIFY2(whole && n <= Int32Max && n >= std::numeric_limits<qint32>::min(), qPrintable(shown));
            // Only the return of the Percent type may go below 0 (a double-up lost while its
            // stake was still being counted up).
            QVERIFY2(n >= 0 || label == m.returnValue, qPrintable(shown));
        }
        QVERIFY2(CaptionNumber::isNumber(m.percentValue->text()),
                 qPrintable(QStringLiteral("%1: percent shows %2").arg(when, m.percentValue->text())));

        // Percent play is free: it never moves the out, played or won meter.
        const bool percentNow = session().machine().gameType() == -1;
        if (percentNow && wasPercent) {
            for (int k = 1; k < 4; ++k)
                QVERIFY2(stored(k) == lastStored[k],
                         qPrintable(QStringLiteral("%1: %2 moved in the Percent type").arg(when, StoredNames[k])));
        }
        wasPercent = percentNow;
        for (int k = 0; k < 5; ++k) {
            const qint64 now = stored(k);
            QVERIFY2(now >= lastStored[k], qPrintable(QStringLiteral("%1: %2 went down from %3 to %4")
                                                          .arg(when, StoredNames[k])
                                                          .arg(lastStored[k])
                                                          .arg(now)));
            lastStored[k] = now;
        }
        // The win in the double-up is not the player's yet: nothing may pay it meanwhile.
        if (gambling()) {
            if (!shownGambling)
                wonWhenGambleShown = lastStored[3];
            QVERIFY2(lastStored[3] == wonWhenGambleShown,
                     qPrintable(when
                                + QStringLiteral(": the won meter moved from %1 to %2 during the double-up")
                                      .arg(wonWhenGambleShown)
                                      .arg(lastStored[3])));
        }
        shownGambling = gambling();
        if (session().machine().gameType() == 0) {
            const qint64 books = lastStored[0] - lastStored[1] - lastStored[2] + lastStored[3];
            QVERIFY2(balance() == books, qPrintable(QStringLiteral("%1: balance %2, but in - out - played + won = %3")
                                                        .arg(when)
                                                        .arg(balance())
                                                        .arg(books)));
        }
    }

    // Lets the game clock run until the machine rests: autoplay gets one more game, every
    // count-up ends, the double-up is taken back.
    void settle(const QString &when)
    {
        int autoGames = 0;
        for (int step = 0; step < 300; ++step) {
            GameSession &session = Game::session();
            if (session.machine().autoPlayOn() && autoGames >= 1)
                s().autoPlayButton->click();
            const bool spinning = session.spinning();
            due();
            if (!spinning && session.spinning())
                ++autoGames;
            check(when + QStringLiteral(", poll %1").arg(step));
            if (QTest::currentTestFailed())
                return;
            const GameSession::Phase phase = session.phase();
            if (session.spinning()) {
                spin();
            } else if (phase == GameSession::Phase::EndPause || phase == GameSession::Phase::CountUp) {
                clock.fireNext();
            } else if (gambling() && session.doubleUp().step() != Phase::Choosing) {
                clock.fireNext(); // the card is up: the gamble's own pause runs
            } else if (gambling()) {
                gambleControl(QStringLiteral("back"))->click();
            } else if (!session.machine().autoPlayOn()) {
                return;
            }
            check(when + QStringLiteral(", step %1").arg(step));
            if (QTest::currentTestFailed())
                return;
        }
        QFAIL(qPrintable(when + QStringLiteral(": the machine never came to rest")));
    }

    // From start-up to the state, the menu open all the way: a winning game at 10 credits on
    // one line (50 credits), its count-up, the double-up and a red guess that wins.
    void reach(State state, bool percent, bool autoplay)
    {
        s().menuButton->click();
        click(percent ? QStringLiteral("percentOption") : QStringLiteral("addCreditsButton")); // or 1000 credits in
        check(QStringLiteral("start"));
        if (state == State::Idle)
            return;
        script(Outcome::Line1Pays5);
        s().betButtons[4]->click();
        if (autoplay)
            s().autoPlayButton->click();
        if (state == State::Spinning) {
            for (int step = 0; step < 20; ++step) {
                clock.fireNext();
            }
            return;
        }
        spin();
        if (state == State::Stopped)
            return;
        endPause();
        countUpStep();
        if (state == State::CountingUp)
            return;
        s().doubleUpButton->click();
        if (state == State::Choosing)
            return;
        random.push((int(CardGamble::Hearts) + 0.5) / 4.0);
        gambleControl(QStringLiteral("red"))->click();
        if (state == State::Revealing)
            return;
        clock.advanceMs(501);
    }
};

const char *stateName(State state)
{
    static const char *names[] = {"idle", "spinning", "stopped", "counting up", "choosing", "revealing", "result"};
    return names[int(state)];
}
} // namespace

class TestEveryButton : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void everyControlInEveryState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<bool>("autoplay");
        for (State state : {State::Idle, State::Spinning, State::Stopped, State::CountingUp, State::Choosing,
                            State::Revealing, State::Result}) {
            for (bool percent : {false, true})
                QTest::addRow("%s, %s", stateName(state), percent ? "percent" : "credits") << state << percent << false;
            // Autoplay, switched on during the spin, collects wins only in the Credits type.
            if (state != State::Idle)
                QTest::addRow("%s, credits, autoplay", stateName(state)) << state << false << true;
        }
    }

    void everyControlInEveryState()
    {
        QFETCH(State, state);
        QFETCH(bool, percent);
        QFETCH(bool, autoplay);
        QStringList reachable;
        {
            Machine m;
            m.reach(state, percent, autoplay);
            m.check(QStringLiteral("reached"));
            if (QTest::currentTestFailed())
                return;
            for (const QString &control : MainControls + MenuControls + GambleControls)
                if (m.canReach(control))
                    reachable << control;
        }
        // A machine of its own for each click, so every control meets the state itself.
        for (const QString &control : reachable) {
            Machine m;
            m.reach(state, percent, autoplay);
            m.check(QStringLiteral("reached"));
            m.click(control);
            m.check(control);
            if (QTest::currentTestFailed())
                return;
            if (control == QStringLiteral("quit"))
                continue; // the program ends here
            m.settle(control);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Credits added up to the top of the 32-bit balance with the menu's own buttons, then a
    // win collected on top of them: the balance must stay a 32-bit figure and every credit
    // must still be paid out.
    void winOnABalanceAtTheTop()
    {
        Machine m;
        m.s().menuButton->click();
        // Where two million clicks of the up arrow would leave the amount.
        m.menu().setAmount(2147482600);
        for (const char *control :
             {"raiseButton", "increment100", "raiseButton", "raiseButton", "addCreditsButton", "addCreditsButton"}) {
            m.click(QLatin1String(control));
            m.check(QLatin1String(control));
        }
        QCOMPARE(m.s().balanceValue->text(), QStringLiteral("2147483600")); // the second add did not fit
        QCOMPARE(m.stored(0), 2147483600);

        m.clickLines(5);
        m.script(Outcome::Lines1289); // 37 a credit on ten lines
        m.s().betButtons[5]->click(); // at 20 a line: 200 staked, 740 won
        m.settle(QStringLiteral("winning game"));
        QCOMPARE(m.s().winValue->text(), QStringLiteral("740"));
        m.script(Outcome::NoWin);
        m.s().betButtons[5]->click(); // collects the 740 and stakes 200 more
        m.check(QStringLiteral("win collected"));
        m.settle(QStringLiteral("second game"));

        const qint64 everything = 2147483600LL - 400 + 740;
        QString asked;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                asked = box->text();
        });
        m.click(QStringLiteral("takeOutButton:yes"));
        QCOMPARE(asked, QStringLiteral("taking out Credits to the amount of %1").arg(everything));
        QCOMPARE(m.stored(1), everything);
        m.check(QStringLiteral("taken out"));
        QCOMPARE(m.s().balanceValue->text(), QStringLiteral("0"));
    }

    // The largest win a game can make (76000: three triple bars on every line at 20 a line)
    // through five won suit guesses is the largest amount the double-up can hand back.
    void largestDoubleUpAmount()
    {
        // As the end of such a game leaves the machine.
        Machine m([] { storeCredits(0, 76000, 76000); });
        m.s().menuButton->click();
        m.click(QStringLiteral("addCreditsButton"));
        m.s().doubleUpButton->click();
        for (int guess = 0; guess < DoubleUpGamble::MaxGuesses; ++guess) {
            m.random.push((int(CardGamble::Clubs) + 0.5) / 4.0);
            m.gambleControl(QStringLiteral("club"))->click();
            m.revealCard();
        }
        QVERIFY(!m.gambling());
        QCOMPARE(m.s().winValue->text(), QStringLiteral("77824000"));
        QCOMPARE(m.session().machine().countUpRemaining(), 77824000);
        m.settle(QStringLiteral("count-up"));
        m.s().betButtons[1]->click();
        m.check(QStringLiteral("collected"));
        QCOMPARE(m.stored(3), 77824000);
    }

    // A switch during a count-up would settle the win in the other type: it is refused, the
    // menu goes on showing the type in play, and the switch is allowed once the count-up ends.
    void typeSwitchWaitsForTheCountUp()
    {
        Machine m;
        m.reach(State::CountingUp, false, false);
        const MachineState &machine = m.session().machine();
        const qint64 balance = m.balance();
        const qint64 uncollected = machine.uncollectedWin();
        QVERIFY(machine.countUpRemaining() > 0);
        m.click(QStringLiteral("percentOption"));
        m.check(QStringLiteral("switch refused"));
        QCOMPARE(machine.gameType(), 0);
        QVERIFY(m.menuControl(QStringLiteral("creditsOption"))->isChecked());
        QVERIFY(!m.menuControl(QStringLiteral("percentOption"))->isChecked());
        QCOMPARE(m.balance(), balance);
        QCOMPARE(machine.uncollectedWin(), uncollected);
        QVERIFY(machine.countUpRemaining() > 0);

        m.settle(QStringLiteral("count-up"));
        m.click(QStringLiteral("percentOption"));
        m.check(QStringLiteral("switched"));
        QCOMPARE(machine.gameType(), -1);
        QVERIFY(m.menuControl(QStringLiteral("percentOption"))->isChecked());
    }
};

QTEST_MAIN(TestEveryButton)
#include "tst_everybutton.moc"
