// SPDX-License-Identifier: MIT
// The keys of each screen, pressed as a player would, and the close of the window.
#include "support/gamefixture.h"

#include "app/closeguard.h"
#include "app/keyboardcontrols.h"
#include "ui/screens/doubleupscreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTimer>

using Phase = DoubleUpGamble::Step;

namespace {
// A game with credits, its keys, and a count of the window actions they ask for.
struct KeyedGame : Game
{
    int fullScreenToggles = 0;
    int fullScreenLeaves = 0;
    int muteToggles = 0;
    KeyboardControls keys {
        assembly, view, {[this] { ++fullScreenToggles; }, [this] { ++fullScreenLeaves; }, [this] { ++muteToggles; }}};

    KeyedGame() { session().addCredits(1000); }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view, Qt::Key(key), modifiers);
    }
    bool selected(int bet) const
    {
        return const_cast<KeyedGame *>(this)->s().betButtons[bet]->picture().cacheKey()
               == const_cast<KeyedGame *>(this)->s().betSelectedPictures[bet].cacheKey();
    }

    // Plays a game by Space to its end with these reels.
    void spaceGame(const Tops &tops)
    {
        script(tops);
        key(Qt::Key_Space);
        spin();
        endPause();
    }
};
} // namespace

class TestKeyboardControls : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void init() { m_config.clear(); }

    // One table of keys: on each screen every key, its own and those of every screen, is
    // bound once, so no key can mean two things at once.
    void eachKeyMeansOneThingPerScreen()
    {
        KeyedGame g;
        using Screen = KeyboardControls::Screen;
        for (Screen screen : {Screen::Main, Screen::DoubleUp, Screen::ScoreCard}) {
            QList<QKeySequence> seen;
            const QList<QAction *> keys = g.keys.actions(screen) + g.keys.actions(std::nullopt);
            QVERIFY(!g.keys.actions(screen).isEmpty());
            for (const QAction *key : keys) {
                QVERIFY2(!key->shortcut().isEmpty(), qPrintable(key->objectName()));
                QVERIFY2(!seen.contains(key->shortcut()), qPrintable(key->shortcut().toString()));
                seen << key->shortcut();
            }
        }
    }

    void spacePlaysAgainAtTheChosenBet()
    {
        KeyedGame g;
        g.clickBet(3); // 5 a line, one game
        g.spin();
        g.endPause();
        QCOMPARE(g.games(), QStringLiteral(" 1"));
        g.spaceGame(Outcome::NoWin);
        QCOMPARE(g.games(), QStringLiteral(" 2"));
        QCOMPARE(g.session().machine().values().betPerLine, 5);
        QCOMPARE(g.num(g.s().balanceValue), 990);
    }

    void arrowsChooseWithoutPlaying()
    {
        KeyedGame g;
        g.key(Qt::Key_Right);
        g.key(Qt::Key_Right);
        QCOMPARE(g.session().machine().values().betPerLine, 5);
        QVERIFY(g.selected(3) && !g.selected(1));
        g.key(Qt::Key_Left);
        QCOMPARE(g.session().machine().values().betPerLine, 2);
        g.key(Qt::Key_Left);
        g.key(Qt::Key_Left); // past the first: stays
        QCOMPARE(g.session().machine().values().betPerLine, 1);
        for (int i = 0; i < 6; ++i)
            g.key(Qt::Key_Up);
        QCOMPARE(g.session().machine().values().linesPlayed, 10);
        QVERIFY(!g.s().lineButtons[5]->isEnabled());
        g.key(Qt::Key_Down);
        QCOMPARE(g.session().machine().values().linesPlayed, 7);
        QCOMPARE(g.games(), QStringLiteral("0"));
        QVERIFY(!g.session().spinning());
    }

    // A key does nothing where its button does nothing: here, while the reels spin.
    void keysDoNothingWhileTheReelsSpin_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("D") << int(Qt::Key_D);
        QTest::newRow("S") << int(Qt::Key_S);
    }
    void keysDoNothingWhileTheReelsSpin()
    {
        QFETCH(int, key);
        KeyedGame g;
        g.script(Outcome::NoWin);
        g.key(Qt::Key_Space);
        QVERIFY(g.session().spinning());
        g.key(key);
        QCOMPARE(g.session().machine().values().betPerLine, 1);
        QCOMPARE(g.session().machine().values().linesPlayed, 1);
        QCOMPARE(g.games(), QStringLiteral(" 1"));
        QVERIFY(!g.scoreCardOpen());
        QVERIFY(!g.doubleUp().isShown());
        g.key(Qt::Key_Q, Qt::ControlModifier);
        QSignalSpy unload(&g.navigator(), &GameNavigator::quitRequested);
        g.key(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(unload.size(), 0);
    }

    void doubleUpByKeys()
    {
        KeyedGame g;
        g.key(Qt::Key_D); // nothing offered yet
        QVERIFY(!g.doubleUp().isShown());
        g.spaceGame(Outcome::Line1Pays5);
        QVERIFY(g.s().doubleUpButton->isVisible());
        g.key(Qt::Key_D);
        DoubleUpScreen &d = g.doubleUp();
        QVERIFY(d.isShown());
        QCOMPARE(g.keys.screenShown(), KeyboardControls::Screen::DoubleUp);
        QCOMPARE(d.control(QStringLiteral("diamond"))->toolTip(), QStringLiteral("Diamonds (D)"));
        // D and S are suits here; the main screen's Space means nothing.
        g.key(Qt::Key_Space);
        QCOMPARE(d.gamble().step(), Phase::Choosing);
        g.random.append({0.6}); // hearts
        g.key(Qt::Key_D);
        QCOMPARE(d.gamble().step(), Phase::Revealing);
        g.key(Qt::Key_T); // a card is showing: no taking now
        QVERIFY(d.isShown());
        g.clock.advanceMs(600);
        QTRY_COMPARE(d.gamble().step(), Phase::Result);
        QVERIFY(d.gamble().isLost());
        g.clock.advanceMs(DoubleUpGamble::ResultMs);
        QVERIFY(!d.isShown());
        QCOMPARE(g.keys.screenShown(), KeyboardControls::Screen::Main);
    }

    void takeWinByKey()
    {
        KeyedGame g;
        g.spaceGame(Outcome::Line1Pays5);
        g.key(Qt::Key_D);
        g.key(Qt::Key_T);
        QVERIFY(!g.doubleUp().isShown());
        QCOMPARE(g.s().winValue->text(), QStringLiteral("5"));
    }

    void scorecardOpensWithSAndClosesWithEscape()
    {
        KeyedGame g;
        QTimer::singleShot(0, [&] {
            QCOMPARE(g.keys.screenShown(), KeyboardControls::Screen::ScoreCard);
            g.key(Qt::Key_Escape);
        });
        g.key(Qt::Key_S); // returns once the scorecard is closed
        QVERIFY(!g.scoreCardOpen());
        QCOMPARE(g.fullScreenLeaves, 0);
        g.key(Qt::Key_Escape); // on the main screen Esc leaves full screen
        QCOMPARE(g.fullScreenLeaves, 1);
    }

    void windowAndSoundKeysWorkOnEveryScreen()
    {
        KeyedGame g;
        g.key(Qt::Key_F11);
        g.key(Qt::Key_M);
        g.spaceGame(Outcome::Line1Pays5);
        g.key(Qt::Key_D);
        g.key(Qt::Key_F11);
        g.key(Qt::Key_M);
        QCOMPARE(g.fullScreenToggles, 2);
        QCOMPARE(g.muteToggles, 2);
    }

    void heldLettersDoNotRepeat()
    {
        KeyedGame g;
        QVERIFY(g.keys.press(Qt::Key_A, Qt::NoModifier, false));
        QVERIFY(g.session().machine().autoPlayOn());
        g.keys.press(Qt::Key_A, Qt::NoModifier, true);
        QVERIFY(g.session().machine().autoPlayOn());
        g.s().autoPlayButton->click();
    }

    void quitKeyQuitsWhenQuitWould()
    {
        KeyedGame g;
        QSignalSpy unload(&g.navigator(), &GameNavigator::quitRequested);
        g.key(Qt::Key_Q); // without Ctrl: nothing
        QCOMPARE(unload.size(), 0);
        g.key(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(unload.size(), 1);
    }

    void tooltipsNameTheKeys()
    {
        KeyedGame g;
        QVERIFY(g.s().betButtons[2]->toolTip().contains(QStringLiteral("Space")));
        QVERIFY(g.s().lineButtons[1]->toolTip().contains(QStringLiteral("Up/Down")));
        QVERIFY(g.s().autoPlayButton->toolTip().contains(QStringLiteral("(A)")));
        QVERIFY(g.s().doubleUpButton->toolTip().contains(QStringLiteral("(D)")));
        QVERIFY(g.s().scoreCardButton->toolTip().contains(QStringLiteral("(S)")));
        QVERIFY(g.s().quitButton->toolTip().contains(QStringLiteral("Ctrl+Q")));
    }

    // Closing the window quits where QUIT would; otherwise the game plays to its end first.
    void closingWaitsForTheGameToEnd()
    {
        KeyedGame g;
        CloseGuard guard(g.assembly, g.view);
        QSignalSpy unload(&g.navigator(), &GameNavigator::quitRequested);
        g.s().autoPlayButton->click(); // autoplay must not start another game meanwhile
        g.script(Outcome::NoWin);
        QVERIFY(g.session().spinning());
        QCloseEvent close;
        QApplication::sendEvent(&g.view, &close);
        QVERIFY(!close.isAccepted());
        QVERIFY(guard.closePending());
        QVERIFY(!g.session().machine().autoPlayOn());
        QTest::qWait(50);
        QCOMPARE(unload.size(), 0);
        g.spin();
        QTest::qWait(50);
        QCOMPARE(unload.size(), 0); // the end-of-game step has not run
        g.endPause();
        QTRY_COMPARE(unload.size(), 1);
        QCOMPARE(g.games(), QStringLiteral(" 1"));
        QVERIFY(guard.quitting());
    }

    void closingADoubleUpTakesTheWin()
    {
        KeyedGame g;
        CloseGuard guard(g.assembly, g.view);
        QSignalSpy unload(&g.navigator(), &GameNavigator::quitRequested);
        g.spaceGame(Outcome::Line1Pays5);
        g.key(Qt::Key_D);
        g.random.append({0.6}); // hearts
        g.key(Qt::Key_R);       // right: the card shows, then the amount doubles
        QCloseEvent close;
        QApplication::sendEvent(&g.view, &close);
        QVERIFY(!close.isAccepted());
        DoubleUpScreen &d = g.doubleUp();
        g.clock.advanceMs(600);
        QTRY_COMPARE(d.gamble().step(), Phase::Result);
        QTest::qWait(50);
        QCOMPARE(unload.size(), 0); // never while the card is up
        g.clock.advanceMs(DoubleUpGamble::ResultMs);
        QTRY_COMPARE(unload.size(), 1);
        QVERIFY(!d.isShown());
        QCOMPARE(g.s().winValue->text(), QStringLiteral("10"));
    }
};

QTEST_MAIN(TestKeyboardControls)
#include "tst_keyboardcontrols.moc"
