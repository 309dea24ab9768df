// SPDX-License-Identifier: MIT
// The safer-play tools as the player sees them: the session line on the main screen, winning
// lines left out for a quiet small return, the Safer play dialog that sets the session's
// choices, and the reality check whose Take a break quits.
#include "support/gamefixture.h"

#include "rules/captionnumber.h"
#include "ui/dialogs/playermenu.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/dialogs/saferplaydialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// Drives a whole Game from the fixture and checks that its session, main screen and dialogs agree.
// Choices enter the session either directly, by copying its settings, changing a field and setting
// them back, or through the dialog's controls, and the results are read from the screen items and
// the session. Time comes from the fixture's clock, so hours pass without waiting. The tests share
// one configuration folder, emptied before each run, while every test that needs a game builds its
// own after that.
class TestSaferPlayScreens : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    // A failure here makes Qt Test skip the test functions, so none runs without a valid folder.
    void initTestCase() { QVERIFY(m_config.isValid()); }
    // Qt Test calls this before each data row too, so settings stored by one run can't change the
    // defaults the next one expects.
    void init() { m_config.clear(); }

    void timeAndNetWritten_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("net");
        QTest::addColumn<QString>("line");
        QTest::newRow("start") << qint64(0) << qint64(0) << "Session 0:00:00   Net 0";
        QTest::newRow("under a second") << qint64(999) << qint64(-5) << "Session 0:00:00   Net -5";
        // 3,725,400 ms is 3725 whole seconds, or 1 h 2 min 5 s; the remaining 400 ms are dropped,
        // not rounded.
        QTest::newRow("an hour and more") << qint64(3'725'400) << qint64(120) << "Session 1:02:05   Net +120";
        QTest::newRow("a long day") << qint64(36'000'000) << qint64(-1000) << "Session 10:00:00   Net -1000";
    }
    void timeAndNetWritten()
    {
        QFETCH(qint64, ms);
        QFETCH(qint64, net);
        QFETCH(QString, line);
        // The surrounding template is the test's own, so this pins down the two formatters and not
        // the line on screen.
        QCOMPARE(QStringLiteral("Session %1   Net %2")
                     .arg(RealityCheckDialog::elapsedText(ms), CaptionNumber::signedText(net)),
                 line);
    }

    void sessionLineShowsTimeAndNet()
    {
        Game g;
        TextLabel *line = g.s().sessionLine;
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Session 0:00:00   Net 0"));
        // Credits put in don't count towards the net: after 1000 added and 5 staked it reads -5.
        g.session().addCredits(1000);
        g.play(Outcome::NoWin, 3); // 5 staked: shown when the game ends
        QVERIFY2(line->text().endsWith(QStringLiteral("Net -5")), qPrintable(line->text()));
        g.countUp();
        g.play(Outcome::Line1Pays5, 1); // 1 staked, 5 won
        // The line moves on at the session's next second by itself.
        g.clock.advance(qint64(3721) * 1'000'000'000);
        // The clock has moved 3721 s, which is 1:02:01. The label is updated from the event loop,
        // so the test has to keep events running until it changes.
        QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith(QStringLiteral("Session 1:02:")), 2000);
        // The net is -5 - 1 + 5 = -1. The time is taken from the session, so the exact second
        // needn't be fixed here.
        QCOMPARE(
            line->text(),
            QStringLiteral("Session %1   Net -1").arg(RealityCheckDialog::elapsedText(g.session().sessionElapsedMs())));
        QVERIFY(line->text().startsWith(QStringLiteral("Session 1:02:")));

        SaferPlaySettings s = g.session().saferPlay();
        s.sessionLineShown = false;
        g.session().setSaferPlay(s);
        QVERIFY(!line->isVisible());
    }

    void quietSmallReturnDrawsNoLines_data()
    {
        QTest::addColumn<int>("linesButton");
        QTest::addColumn<bool>("drawn");
        // Line1Pays5 at 1 credit a line wins 5.
        QTest::newRow("5 lines, win equals the stake") << 3 << false;
        // Three credits staked against 5 won is a gain, so the line is drawn; with five lines the
        // stake is also 5, and a win that only equals the stake counts as a small return.
        QTest::newRow("3 lines, win above the stake") << 2 << true;
    }
    void quietSmallReturnDrawsNoLines()
    {
        QFETCH(int, linesButton);
        QFETCH(bool, drawn);
        Game g;
        SaferPlaySettings s = g.session().saferPlay();
        s.quietSmallReturns = true;
        g.session().setSaferPlay(s);
        g.session().addCredits(1000);
        g.clickLines(linesButton);
        g.play(Outcome::Line1Pays5, 1);
        QCOMPARE(g.num(g.s().winValue), 5); // the amount shows all the same
        QCOMPARE(g.lineDrawn(1), drawn);
        // The win sound goes by the same condition as the drawn line.
        QCOMPARE(g.sound.played.contains(GameNavigator::soundFile(GameSession::Sound::Win)), drawn);
    }

    // Every choice of the dialog reaches the session, and the dialog shows what is in force.
    void dialogSetsTheSessionsChoices()
    {
        Game g;
        // Watching starts before the dialog opens, so a change made merely by opening it would be
        // counted too.
        QSignalSpy changed(&g.session(), &GameSession::saferPlayChanged);
        g.s().menuButton->click();
        g.menu().findChild<QPushButton *>(QStringLiteral("saferPlayButton"))->click();
        auto *dialog = g.view.findChild<SaferPlayDialog *>();
        QVERIFY(dialog);
        SaferPlayDialog &d = *dialog;
        QVERIFY(d.isVisible());
        const auto combo = [&](const char *name) { return d.findChild<QComboBox *>(QLatin1String(name)); };
        QCOMPARE(combo("realityCheck")->currentData().toInt(), 60);
        for (const char *name : {"gameLimit", "lossLimit", "winLimit"}) {
            QCOMPARE(combo(name)->currentText(), QStringLiteral("Off"));
            QVERIFY(!combo(name)->accessibleName().isEmpty());
        }
        // Entries are found by their stored value, not their wording. Setting them from code emits
        // currentIndexChanged but not activated, so the dialog has to react to the former.
        combo("gameLimit")->setCurrentIndex(combo("gameLimit")->findData(25));
        combo("lossLimit")->setCurrentIndex(combo("lossLimit")->findData(500));
        combo("winLimit")->setCurrentIndex(combo("winLimit")->findData(1000));
        combo("realityCheck")->setCurrentIndex(combo("realityCheck")->findData(0));
        d.findChild<QCheckBox *>(QStringLiteral("sessionLine"))->setChecked(false);
        d.findChild<QCheckBox *>(QStringLiteral("quietReturns"))->setChecked(true);
        const SaferPlaySettings &s = g.session().saferPlay();
        QCOMPARE(s.gameLimit, 25);
        QCOMPARE(s.lossLimit, 500);
        QCOMPARE(s.winLimit, 1000);
        QCOMPARE(s.realityCheckMinutes, 0);
        QVERIFY(!s.sessionLineShown);
        QVERIFY(s.quietSmallReturns);
        // Four lists and two check boxes, each changed once, give six signals.
        QCOMPARE(changed.count(), 6);
        QVERIFY(!g.s().sessionLine->isVisible());
    }

    void realityCheckTakeABreakQuits()
    {
        Game g;
        QSignalSpy quit(&g.navigator(), &GameNavigator::quitRequested);
        RealityCheckDialog &check = g.realityCheck(); // due after 15 minutes on the clock
        QVERIFY(check.isVisible());
        QVERIFY(check.findChild<QLabel *>(QStringLiteral("figures"))->text().contains(QStringLiteral("0:15:00")));
        check.findChild<QPushButton *>(QStringLiteral("historyButton"))->click();
        // The click has returned with the history still open, so opening it doesn't block the
        // caller.
        QVERIFY(check.isVisible()); // the history opens over it
        check.findChild<QPushButton *>(QStringLiteral("breakButton"))->click();
        QVERIFY(!check.isVisible());
        // Quitting is only a signal here, so the test carries on and can check that it was asked
        // for exactly once.
        QCOMPARE(quit.count(), 1);
        QVERIFY(!g.session().realityCheckPending());
    }
};

// Supplies main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSaferPlayScreens)
#include "tst_saferplayscreens.moc"
