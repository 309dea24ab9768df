// SPDX-License-Identifier: MIT
#include "support/gamescreen.h"
#include "support/xsession.h"

#include "ui/art/artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// Places on an 800 x 600 screen, where the stage is drawn at its own size.
constexpr int ContainerLeft = 0, ContainerTop = 0;
// QRect's right and bottom edges are its last pixels, so the centre of {160, 493, 80, 55} is (199,
// 520), rounded down from 199.5.
QPoint centreOf(const QRect &r)
{
    return r.center();
}

// Entry 0 is a blank so that the index is the button's number. Buttons 2, 4 and 5 are used below
// for 3, 7 and 10 lines.
const QRect linesButton[6] = {
    {}, {160, 493, 80, 55}, {260, 493, 80, 55}, {360, 493, 80, 55}, {460, 493, 80, 55}, {560, 493, 80, 55}};
const QRect quitButton {718, 570, 80, 28};
const QRect menuButton {726, 83, 73, 19};
const QRect betButton1 {160, 548, 80, 52};
const QRect doubleUpButton {35, 510, 100, 72};
// The double-up screen stands at (-11, -5).
const QRect cardPlace {344 - 11, 195 - 5, 141, 200};
// Subtracting the screen's offset turns a place on the double-up screen into one on the display:
// (92, 456) becomes (81, 451).
const QRect redButton {92 - 11, 456 - 5, 142, 35};
const QRect takeWinButton {324 - 11, 515 - 5, 185, 41};
// Player Menu controls, inside its client area (twips / 15).
const QPoint addCredits {6 + 9 + 53, 87 + 15 + 11};
// Relative to the menu window, here (69, 138); inMenu adds the window's own position before the
// click.
const QPoint takeOutCredits {6 + 9 + 54, 87 + 39 + 12};
const QPoint menuExit {115 + 53, 161 + 12};
const QPoint markerOfLine[11] = {{},         {0, 278},   {0, 193},   {0, 364},   {0, 108},  {0, 449},
                                 {765, 278}, {765, 193}, {765, 364}, {765, 449}, {765, 108}};
} // namespace

// Plays one running program with the mouse and compares its screenshots with the artwork pixel by
// pixel. The tests share that process and its stored meters, so their order counts: the first
// expects one line selected, the credits test expects no earlier credits, and the quit button must
// come last because it ends the process.
class TestEndToEnd : public QObject
{
    Q_OBJECT

    XSession m_x;
    const Artwork *m_art = nullptr;

    // A picture as the screen shows it, over black.
    QImage onBlack(const QString &id)
    {
        const QImage picture = m_art->image(id);
        // A screenshot has no transparency, so the picture's transparent parts have to be filled
        // in the same way before pixels can be equal.
        QImage shown(picture.size(), QImage::Format_RGB32);
        shown.fill(Qt::black);
        // The temporary painter is destroyed at the end of this statement, so the drawing is
        // finished before the image is returned.
        QPainter(&shown).drawImage(0, 0, picture);
        return shown;
    }
    bool shows(const QImage &shot, const QRect &place, const QString &id)
    {
        // The picture is stretched to the size of the place, without keeping its proportions, so
        // both images have the same size when compared.
        return GameScreen::samePixels(shot.copy(place), onBlack(id).scaled(place.size()));
    }
    bool doubleUpOffered() { return shows(m_x.screenshot(), doubleUpButton, QStringLiteral("doubleup")); }
    bool cardBackShown() { return shows(m_x.screenshot(), cardPlace, QStringLiteral("card-back")); }
    bool mainScreenShown() { return shows(m_x.screenshot(), QRect(0, 0, 150, 50), QStringLiteral("dollar-plate")); }

    QPoint inMenu(const QPoint &p)
    {
        QRect menu;
        XSession::waitFor(
            [&] {
                // Looked up by title on each call, so the result is right wherever the menu has
                // opened, and the wait covers a menu that is still opening.
                menu = m_x.windowRect(QStringLiteral("Player Menu"));
                return !menu.isEmpty();
            },
            10000);
        return menu.topLeft() + p;
    }

    QString stored(const QString &file, const QString &section, const QString &key)
    {
        QSettings ini(m_x.configDir() + QStringLiteral("/farrowind/") + file, QSettings::IniFormat);
        // The text is returned untrimmed: the games count is stored with a leading space, and a
        // test compares it that way.
        return ini.value(section + u'/' + key).toString();
    }

    // The line must be from 1 to 10. It picks both the picture and the place, and the area
    // compared takes its size from the picture.
    bool markerShown(const QImage &shot, int line)
    {
        // The plate as the screen shows it: over the black playing area.
        const QImage picture = m_art->image(QStringLiteral("plate%1").arg(line));
        QImage plate(picture.size(), QImage::Format_RGB32);
        plate.fill(Qt::black);
        QPainter(&plate).drawImage(0, 0, picture);
        const QPoint at = markerOfLine[line] + QPoint(ContainerLeft, ContainerTop);
        return GameScreen::samePixels(shot.copy(QRect(at, plate.size())), plate);
    }

    // Every row of every reel shows one whole symbol picture on its reel's backdrop.
    bool reelsShowSymbols(const QImage &shot)
    {
        for (int reel = 1; reel <= 5; ++reel) {
            // The backdrop is part of the compared picture: reels 1 and 2 are gold, reel 3 is
            // split, reels 4 and 5 are silver.
            const auto backdrop = reel <= 2   ? Artwork::Backdrop::Gold
                                  : reel == 3 ? Artwork::Backdrop::Split
                                              : Artwork::Backdrop::Silver;
            for (int row = 0; row < 3; ++row) {
                // Cells are 128 pixels square, with reels 150 apart and rows 128 apart: reel 3,
                // row 1 (the middle one) starts at (336, 236).
                const QImage cell =
                    shot.copy(ContainerLeft + 36 + 150 * (reel - 1), ContainerTop + 108 + 128 * row, 128, 128);
                bool found = false;
                // All seven symbols are tried. A symbol caught between two rows matches none of
                // them, so success also means that the reels stand still.
                for (int s = 0; s < 7 && !found; ++s)
                    found = GameScreen::samePixels(cell, m_art->symbol(s, backdrop));
                if (!found) {
                    // Each failed look overwrites the file, so after a timeout it holds the last
                    // screen seen. It may also remain from an early poll of a test that then
                    // passed.
                    shot.save(QDir::tempPath() + QStringLiteral("/farrowind-e2e-last.png"));
                    qInfo("reel %d row %d shows no whole symbol", reel, row + 1);
                    return false;
                }
            }
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        static const Artwork art;
        m_art = &art;
        QVERIFY(m_x.start(QSize(800, 600)));
        // Does not wait for a picture; the first test does that with its own long limit.
        QVERIFY(m_x.startGame(QStringLiteral(FARROWIND_BIN)));
    }

    void showsTheReelsAtRest()
    {
        // Kept outside the lambda so that the marker checks below judge the very frame in which
        // the reels were found at rest.
        QImage shot;
        QVERIFY2(XSession::waitFor(
                     [&] {
                         shot = m_x.screenshot();
                         return reelsShowSymbols(shot);
                     },
                     20000),
                 "the reels never showed whole symbols");
        QVERIFY(markerShown(shot, 1));
        QVERIFY(!markerShown(shot, 2));
    }

    // A second copy on the same stored money ends at once and says why, also when it was
    // started from a shell with another runtime folder (su, sudo -u, env -i, cron).
    void secondCopyEndsAtOnce_data()
    {
        QTest::addColumn<bool>("otherRuntimeFolder");
        QTest::newRow("same runtime folder") << false;
        QTest::newRow("another runtime folder") << true;
    }
    void secondCopyEndsAtOnce()
    {
        QFETCH(bool, otherRuntimeFolder);
        QTemporaryDir runtime;
        // Starting from the session's environment keeps the second copy on the same stored money;
        // the second row changes only the runtime folder.
        QProcessEnvironment env = m_x.environment();
        if (otherRuntimeFolder)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(FARROWIND_BIN), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // A normal exit with a non-zero code is a refusal; a crash would already have failed the
        // check above.
        QVERIFY(second.exitCode() != 0);
        QVERIFY(second.readAllStandardError().contains("another copy is running"));
        QCOMPARE(m_x.game().state(), QProcess::Running);
        // The first copy must be undisturbed on the screen as well, not merely still running.
        QVERIFY(reelsShowSymbols(m_x.screenshot()));
    }

    void linesButtonsSetTheMarkers()
    {
        m_x.click(centreOf(linesButton[4]).x(), centreOf(linesButton[4]).y()); // 7 lines
        QImage shot;
        QVERIFY(XSession::waitFor(
            [&] {
                shot = m_x.screenshot();
                return markerShown(shot, 7);
            },
            10000));
        // Every line is checked, so both a missing marker and one too many fail: with 7 lines, 1
        // to 7 are shown and 8 to 10 are not.
        for (int line = 1; line <= 10; ++line)
            QVERIFY2(markerShown(shot, line) == (line <= 7), qPrintable(QString::number(line)));

        m_x.click(centreOf(linesButton[2]).x(), centreOf(linesButton[2]).y()); // back to 3
        // Marker 3 is already up while 7 lines are selected, so only the disappearance of marker 7
        // tells that the click has worked.
        QVERIFY(XSession::waitFor(
            [&] {
                shot = m_x.screenshot();
                return !markerShown(shot, 7);
            },
            10000));
        for (int line = 1; line <= 10; ++line)
            QVERIFY2(markerShown(shot, line) == (line <= 3), qPrintable(QString::number(line)));
        QVERIFY(reelsShowSymbols(shot));
    }

    // Credits through the real Player Menu, games until one wins, one double-up guess, and
    // everything taken out again: the stored meters must balance to the credit.
    void creditsGamesDoubleUpAndTakeOut()
    {
        m_x.click(menuButton.center());
        m_x.click(inMenu(addCredits));
        m_x.click(inMenu(menuExit));
        // The menu must be gone before the main screen is clicked again.
        QVERIFY(XSession::waitFor([&] { return m_x.windowRect(QStringLiteral("Player Menu")).isEmpty(); }, 10000));
        QCOMPARE(stored(QStringLiteral("Ostravel.ini"), QStringLiteral("meters"), QStringLiteral("CredIn")),
                 QStringLiteral("1000"));

        m_x.click(linesButton[5].center()); // 10 lines
        int games = 0;
        bool won = false;
        // At 10 credits a game, 25 games cost at most 250, so the 1000 credits cannot run out in
        // this loop.
        while (!won && games < 25) {
            m_x.click(betButton1.center());
            ++games;
            QThread::msleep(2700); // a spin of 2 s and the half-second end of the game
            // A win is recognised by the double-up button's picture; the short wait is spent in
            // full on each lost game.
            won = XSession::waitFor([&] { return doubleUpOffered(); }, 600);
        }
        QVERIFY2(won, "no game won in 25");

        m_x.click(doubleUpButton.center());
        // The guess is clicked only once the card lies face down, when the screen is ready for it.
        QVERIFY(XSession::waitFor([&] { return cardBackShown(); }, 10000));
        m_x.click(redButton.center());
        // The card shows for half a second, then two more; a lost guess ends the screen.
        QThread::msleep(3000);
        // A card back still there means that the guess was won and another is offered, so the win
        // is taken. After a lost guess there is nothing to click.
        if (cardBackShown())
            m_x.click(takeWinButton.center());
        QVERIFY(XSession::waitFor([&] { return mainScreenShown(); }, 10000));

        QThread::msleep(1600);          // the amount handed back is counted up before a game may start
        m_x.click(betButton1.center()); // collects what the double-up handed back
        // The collecting game counts and costs like the others, so it has to be in the total used
        // below.
        ++games;
        QThread::msleep(3000);

        m_x.click(menuButton.center());
        m_x.click(inMenu(takeOutCredits));
        QThread::msleep(500);
        m_x.key(QStringLiteral("Return")); // Yes is the box's default button
        QThread::msleep(500);
        m_x.click(inMenu(menuExit));

        // Reads the file afresh on each call, after the credits were taken out.
        const auto meter = [&](const char *key) {
            return stored(QStringLiteral("Ostravel.ini"), QStringLiteral("meters"), QString::fromLatin1(key))
                .toLongLong();
        };
        QCOMPARE(stored(QStringLiteral("Games.ini"), QStringLiteral("Farrowind"), QStringLiteral("GamesPlayed")),
                 QStringLiteral(" %1").arg(games));
        QCOMPARE(meter("CredIn"), 1000);
        // Ten lines at one credit each.
        QCOMPARE(meter("CredPlayed"), 10 * games);
        // Holds only when nothing is left in the machine. For example, 6 games cost 60; with 45
        // won, 1000 - 60 + 45 = 985 must have come out.
        QCOMPARE(meter("CredOut"), meter("CredIn") - meter("CredPlayed") + meter("CredWon"));
    }

    void quitButtonEndsTheGame()
    {
        m_x.click(centreOf(quitButton).x(), centreOf(quitButton).y());
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(m_x.game().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_x.game().exitCode(), 0);
    }

    void cleanupTestCase() { m_x.stop(); }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
