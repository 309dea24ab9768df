// SPDX-License-Identifier: MIT
// The stage as assistive tools and the keyboard reach it: the window lists the shown screen's
// controls with their roles, names and states; a control's action does what its click does;
// Tab walks the controls in reading order and Return presses the one with the focus ring.
#include "support/gamefixture.h"

#include "app/keyboardcontrols.h"
#include "rules/cardgamble.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/stage/stageaccess.h"

#include <QAccessible>
#include <QPainter>

namespace {
// Compares the names as they read now and returns the first child that matches, or null. A control
// whose caption has changed is found only under its new name.
QAccessibleInterface *childNamed(QAccessibleInterface *window, const QString &name)
{
    for (int i = 0; i < window->childCount(); ++i)
        if (QAccessibleInterface *c = window->child(i); c && c->text(QAccessible::Name) == name)
            return c;
    return nullptr;
}

// Gives an empty string when there is no scene, no focus item, or a focus item that is not a
// QGraphicsObject, so a comparison fails with a readable message instead of a crash.
QString focusedName(Game &g)
{
    QGraphicsItem *focus = g.view.scene() ? g.view.scene()->focusItem() : nullptr;
    return focus && focus->toGraphicsObject() ? StageAccess::name(focus->toGraphicsObject()) : QString();
}
} // namespace

// Every test makes its own Game and reaches it in one of two ways: through the accessible
// interface of g.view, or through key clicks sent to that view. Tests that use keys need
// activate() first, since a scene in an inactive window does not hold the keyboard's focus.
class TestStageAccess : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

    // The window shown and active, so its scene takes the keyboard's focus.
    static bool activate(Game &g)
    {
        g.view.resize(800, 600);
        g.view.show();
        g.view.activateWindow();
        // Activation is up to the window system, so this waits for it and returns false when it
        // does not come in time. Callers put it in QVERIFY.
        return QTest::qWaitForWindowActive(&g.view);
    }

private slots:
    // Runs once, before the first test asks for an interface: g.view can list stage controls only
    // after StageAccess is installed.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        StageAccess::install();
    }
    // Runs before each test and each data row, so settings stored by one Game do not reach the
    // next.
    void init() { m_config.clear(); }

    void mainScreenControls_data()
    {
        // Roles are kept as int, which needs no registered type for the enum; the test casts
        // c->role() the same way.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shown");
        const int button = QAccessible::Button;
        QTest::newRow("bet 1") << "Bet 1 per line" << button << false << true << true;
        QTest::newRow("bet 20") << "Bet 20 per line" << button << false << true << true;
        // The chosen line count is checked and disabled at once, since choosing it again would do
        // nothing. The other counts are the reverse, as in the next row.
        QTest::newRow("one line, chosen") << "Play 1 line" << int(QAccessible::RadioButton) << true << false << true;
        QTest::newRow("7 lines") << "Play 7 lines" << int(QAccessible::RadioButton) << false << true << true;
        QTest::newRow("autoplay") << "Auto play" << int(QAccessible::CheckBox) << false << true << true;
        // Not offered means invisible, not disabled and not absent: the control is still listed
        // among the window's children.
        QTest::newRow("double up, not offered") << "Double up" << button << false << true << false;
        QTest::newRow("menu") << "Player Menu" << button << false << true << true;
        QTest::newRow("scorecard") << "Scorecard" << button << false << true << true;
        QTest::newRow("quit") << "Quit" << button << false << true << true;
        QTest::newRow("credits") << "Credits" << int(QAccessible::StaticText) << false << true << true;
        QTest::newRow("won") << "Won" << int(QAccessible::StaticText) << false << true << true;
        // Listed but invisible while the game counts in credits.
        QTest::newRow("percent, Credits type") << "Percent" << int(QAccessible::StaticText) << false << true << false;
    }
    void mainScreenControls()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(bool, shown);
        Game g;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&g.view);
        QVERIFY(window);
        QAccessibleInterface *c = childNamed(window, name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(int(c->role()), role);
        QCOMPARE(bool(c->state().checked), checked);
        // The table says "enabled" and "shown", while the accessible state has the opposite flags,
        // hence the negations here and below.
        QCOMPARE(bool(c->state().disabled), !enabled);
        QCOMPARE(bool(c->state().invisible), !shown);
        // Tools walk both ways, so the child must name the window as its parent, and looking it up
        // twice must give the same index.
        QCOMPARE(c->parent(), window);
        QCOMPARE(window->indexOfChild(c), window->indexOfChild(childNamed(window, name)));
    }

    void figuresReadTheirNumbersAndFollowTheirCaptions()
    {
        Game g;
        g.session().addCredits(250);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&g.view);
        QAccessibleInterface *credits = childNamed(window, QStringLiteral("Credits"));
        QVERIFY(credits);
        // The figure is offered as text and, through the value interface, as a number. Both must
        // show the 250 credits just added.
        QCOMPARE(credits->text(QAccessible::Value), QStringLiteral("250"));
        QVERIFY(credits->valueInterface());
        QCOMPARE(credits->valueInterface()->currentValue().toDouble(), 250.0);
        // The Percent type counts what was played: the same figure, named by its new caption.
        QVERIFY(g.session().setGameType(-1));
        // The interface fetched before the change is used again, so the name has to be read from
        // the caption at each call and not stored when the interface is made.
        QCOMPARE(credits->text(QAccessible::Name), QStringLiteral("Played"));
    }

    void actionsDoWhatAClickDoes()
    {
        Game g;
        g.session().addCredits(100);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&g.view);
        QAccessibleInterface *lines = childNamed(window, QStringLiteral("Play 5 lines"));
        // && guards the second call: a missing control fails the check instead of being
        // dereferenced.
        QVERIFY(lines && lines->actionInterface());
        lines->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The retrying comparison lets the event loop run, so the action may take effect after
        // doAction() has returned. Once the count is 5, the states below can be read directly.
        QTRY_COMPARE(g.session().machine().values().linesPlayed, 5);
        QVERIFY(lines->state().checked);
        // The line counts behave as one radio group: checking 5 must uncheck the count chosen at
        // the start.
        QVERIFY(!childNamed(window, QStringLiteral("Play 1 line"))->state().checked);

        QAccessibleInterface *bet = childNamed(window, QStringLiteral("Bet 2 per line"));
        QVERIFY(bet && bet->actionInterface());
        // Tools pick an action by its name, so the press has to be in the list and not merely work
        // when called.
        QVERIFY(bet->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Pressing a bet starts a spin, so the outcome must be set beforehand. 100 credits cover
        // the stake of 2 on each of 5 lines, 10 in all.
        g.script(Outcome::NoWin);
        bet->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(g.session().spinning());
        // One press did two things: it chose the bet of 2 and started the reels.
        QCOMPARE(g.session().machine().values().betPerLine, 2);
        QVERIFY(bet->state().checked);
    }

    void tabWalksTheControlsInReadingOrder()
    {
        Game g;
        QVERIFY(activate(g));
        // Nothing has the focus at the start, so the first Tab must land on the first name.
        const QStringList order {QStringLiteral("Auto play"), QStringLiteral("Player Menu"),
                                 // DOUBLE UP is not offered and one line is chosen: both are passed over.
                                 QStringLiteral("Play 3 lines"), QStringLiteral("Play 5 lines"),
                                 QStringLiteral("Play 7 lines"), QStringLiteral("Play 10 lines"),
                                 QStringLiteral("Bet 1 per line")};
        for (const QString &name : order) {
            QTest::keyClick(&g.view, Qt::Key_Tab);
            QCOMPARE(focusedName(g), name);
        }
        // One step back from "Bet 1 per line", where the loop ended.
        QTest::keyClick(&g.view, Qt::Key_Backtab);
        QCOMPARE(focusedName(g), QStringLiteral("Play 10 lines"));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&g.view);
        // The focus child must be the very interface the list of children gives, not a second one
        // for the same control.
        QCOMPARE(window->focusChild(), childNamed(window, QStringLiteral("Play 10 lines")));
        QVERIFY(window->focusChild()->state().focused);
        // From the first control, Shift+Tab goes round to the last.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&g.view, Qt::Key_Backtab);
        // Five steps back from "Play 10 lines": 7 lines, 5 lines, 3 lines, Player Menu, Auto play.
        // The disabled "Play 1 line" is passed over in this direction too.
        QCOMPARE(focusedName(g), QStringLiteral("Auto play"));
        QTest::keyClick(&g.view, Qt::Key_Backtab);
        QCOMPARE(focusedName(g), QStringLiteral("Quit"));
    }

    void returnPressesTheFocusedControlAndSpaceStillPlays()
    {
        Game g;
        g.session().addCredits(100);
        // Declared after the Game it refers to, so it is destroyed first.
        KeyboardControls keys(g.assembly, g.view, {});
        QVERIFY(activate(g));
        for (int i = 0; i < 4; ++i) // Auto play, Player Menu, Play 3 lines, Play 5 lines
            QTest::keyClick(&g.view, Qt::Key_Tab);
        QCOMPARE(focusedName(g), QStringLiteral("Play 5 lines"));
        QTest::keyClick(&g.view, Qt::Key_Return);
        // The key event is handled before keyClick() returns, so no waiting is needed.
        QCOMPARE(g.session().machine().values().linesPlayed, 5);

        // On the main screen Space plays at the chosen bet whatever has the focus.
        g.script(Outcome::NoWin);
        // Sent right after the line count was picked by keyboard: if Space pressed a control here,
        // no spin would start.
        QTest::keyClick(&g.view, Qt::Key_Space);
        QVERIFY(g.session().spinning());
        QCOMPARE(g.session().machine().values().linesPlayed, 5);
    }

    void theFocusRingShowsOnlyForTheKeyboard()
    {
        Game g;
        QVERIFY(activate(g));
        PictureButton *menu = g.s().menuButton;
        // Calls paint() directly on a black image of the button's own size, so neither the view
        // nor neighbouring items can change the pixels. paint() gets null for the option and the
        // widget and has to manage without them.
        const auto drawn = [menu] {
            QImage image(menu->boundingRect().size().toSize(), QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter p(&image);
            menu->paint(&p, nullptr, nullptr);
            return image;
        };
        // Taken before the button has had the focus; the later pictures are compared with it as
        // whole images.
        const QImage plain = drawn();
        // The button really has the focus here, but the reason given is the mouse, so the picture
        // must not change.
        menu->setFocus(Qt::MouseFocusReason);
        QCOMPARE(drawn(), plain);
        menu->clearFocus();
        // Tab gives the focus back to the control that had it last.
        QTest::keyClick(&g.view, Qt::Key_Tab);
        QVERIFY(menu->hasFocus());
        const QImage ringed = drawn();
        QVERIFY(ringed != plain);
        // Gold at the middle of the top edge, where the picture alone is something else.
        const QColor ring = ringed.pixelColor(ringed.width() / 2, 1);
        // Ranges instead of one exact colour leave room for the ring's shade. Red 255, green 215,
        // blue 0 would pass; white fails on its blue.
        QVERIFY2(ring.red() > 200 && ring.green() > 150 && ring.blue() < 120, qPrintable(ring.name()));
    }

    void doubleUpGuessesByTheKeyboard()
    {
        Game g;
        g.session().addCredits(100);
        KeyboardControls keys(g.assembly, g.view, {});
        // Double up is not offered until there is a win, so a winning spin must be played before
        // its button is clicked.
        g.play(Outcome::Line1Pays5);
        QVERIFY(activate(g));
        g.s().doubleUpButton->click();
        DoubleUpScreen &d = g.doubleUp();
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&g.view);
        for (const char *name : {"Guess red", "Guess black", "Guess hearts", "Guess diamonds", "Guess spades",
                                 "Guess clubs", "Take win"}) {
            // Looked up in the same window interface as before, which must now list the controls
            // of the double-up screen.
            QAccessibleInterface *c = childNamed(window, QLatin1String(name));
            QVERIFY2(c && c->role() == QAccessible::Button && !c->state().invisible, name);
        }
        // The amount at stake is the 5 just won.
        QCOMPARE(childNamed(window, QStringLiteral("Gamble Amount"))->text(QAccessible::Value), QStringLiteral("5"));
        QTest::keyClick(&g.view, Qt::Key_Tab);
        QCOMPARE(focusedName(g), QStringLiteral("Guess red"));
        // Space presses the focused control here: no key of this screen means anything else.
        g.random.push(0.1); // spades
        // The card's random number has to be pushed before the key, since the guess sets the
        // reveal going.
        QTest::keyClick(&g.view, Qt::Key_Space);
        // Space acted on "Guess red", the control with the focus: the reveal has begun and red is
        // stored as the guess. The test stops before the result, so it does not matter that spades
        // lose.
        QCOMPARE(d.gamble().step(), DoubleUpGamble::Step::Revealing);
        QCOMPARE(d.gamble().lastGuess(), int(CardGamble::Red));
    }
};

QTEST_MAIN(TestStageAccess)
#include "tst_stageaccess.moc"
