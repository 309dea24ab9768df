// SPDX-License-Identifier: MIT
// The real program quit with credits and started again, and ended by SIGTERM in a spin: the
// player's credits and the game in flight come back, and the meters balance to the credit.
// Killed, it goes on with the player's session; quit, the next start begins a new one.
#include "support/xsession.h"

#include <QSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QRect quitButton {718, 570, 80, 28};
const QRect menuButton {726, 83, 73, 19};
const QRect betButton1 {160, 548, 80, 52};
const QRect balanceCaption {523, 10, 150, 24};
const QRect sessionLine {6, 56, 180, 18};
const QPoint addCredits {6 + 9 + 53, 87 + 15 + 11};
const QPoint takeOutCredits {6 + 9 + 54, 87 + 39 + 12};
const QPoint menuExit {115 + 53, 161 + 12};
} // namespace

class TestStoredCredits : public QObject
{
    Q_OBJECT

    XSession m_x;

    QPoint inMenu(const QPoint &p)
    {
        QRect menu;
        XSession::waitFor(
            [&] {
                menu = m_x.windowRect(QStringLiteral("Player Menu"));
                return !menu.isEmpty();
            },
            10000);
        return menu.topLeft() + p;
    }
    QVariant stored(const QString &file, const QString &key)
    {
        return QSettings(m_x.configDir() + QStringLiteral("/farrowind/") + file, QSettings::IniFormat).value(key);
    }
    qint64 books()
    {
        const auto meter = [&](const char *key) {
            return stored(QStringLiteral("Ostravel.ini"), QStringLiteral("meters/") + QLatin1String(key)).toLongLong();
        };
        return meter("CredIn") - meter("CredOut") - meter("CredPlayed") + meter("CredWon");
    }
    qint64 balance() { return stored(QStringLiteral("Machine.ini"), QStringLiteral("machine/Balance")).toLongLong(); }
    qint64 uncollected()
    {
        return stored(QStringLiteral("Machine.ini"), QStringLiteral("machine/UncollectedWin")).toLongLong();
    }
    bool gameInFlight()
    {
        return QSettings(m_x.configDir() + QStringLiteral("/farrowind/Machine.ini"), QSettings::IniFormat)
            .childGroups()
            .contains(QStringLiteral("game"));
    }
    QString session(const QString &key)
    {
        return stored(QStringLiteral("Machine.ini"), QStringLiteral("session/") + key).toString();
    }
    // The session line is drawn: the captions' yellow under the dollar plate.
    bool sessionLineShown()
    {
        const QImage line = m_x.screenshot().copy(sessionLine);
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const QColor c = line.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() < 100)
                    return true;
            }
        return false;
    }
    // Whether a running copy holds the lock beside the stored money.
    bool lockHeld()
    {
        const QByteArray path = QFile::encodeName(m_x.configDir() + QStringLiteral("/farrowind/farrowind.lock"));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    void startAndWait()
    {
        QVERIFY(m_x.startGame(QStringLiteral(FARROWIND_BIN)));
        QVERIFY(XSession::waitFor([&] { return !m_x.windowRect(QStringLiteral("Farrowind")).isEmpty(); }, 20000));
        QThread::msleep(1500); // the reels are built and what the last run left is put back
    }

private slots:
    void initTestCase()
    {
        if (!XSession::toolsPresent())
            QFAIL("Xvfb, xdotool or ImageMagick's import is missing");
        QVERIFY(m_x.start(QSize(800, 600)));
        startAndWait();
    }

    void quitWithCreditsAndComeBack()
    {
        m_x.click(menuButton.center());
        m_x.click(inMenu(addCredits));
        m_x.click(inMenu(menuExit));
        QVERIFY(XSession::waitFor([&] { return balance() == 1000; }, 10000));
        m_x.click(betButton1.center());
        QThread::msleep(4000); // the spin, the pause and any count-up
        const qint64 held = balance() + uncollected();
        QCOMPARE(balance(), 999);
        QCOMPARE(books(), balance());
        const QImage before = m_x.screenshot().copy(balanceCaption);

        m_x.click(quitButton.center());
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(m_x.game().exitCode(), 0);
        QVERIFY(!lockHeld());

        startAndWait();
        QCOMPARE(balance() + uncollected(), held);
        QCOMPARE(m_x.screenshot().copy(balanceCaption), before); // the same balance on screen

        m_x.click(menuButton.center());
        m_x.click(inMenu(takeOutCredits));
        QThread::msleep(500);
        m_x.key(QStringLiteral("Return")); // Yes is the box's default button
        QVERIFY(XSession::waitFor([&] { return balance() == 0 && uncollected() == 0; }, 10000));
        m_x.click(inMenu(menuExit));
        QCOMPARE(books(), 0);
    }

    // SIGTERM in the middle of a spin ends the program cleanly; the next start finishes the
    // game, counted once.
    void sigtermDuringASpin()
    {
        m_x.click(menuButton.center());
        m_x.click(inMenu(addCredits));
        m_x.click(inMenu(menuExit));
        QVERIFY(XSession::waitFor([&] { return balance() == 1000; }, 10000));
        const QString games = stored(QStringLiteral("Games.ini"), QStringLiteral("Farrowind/GamesPlayed")).toString();
        m_x.click(betButton1.center());
        QThread::msleep(700);
        QVERIFY(gameInFlight());
        m_x.game().terminate();
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(m_x.game().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_x.game().exitCode(), 0);
        QVERIFY(!lockHeld());
        QVERIFY(gameInFlight());
        QCOMPARE(balance(), 999);

        startAndWait();
        QVERIFY(XSession::waitFor([&] { return !gameInFlight(); }, 10000));
        QCOMPARE(stored(QStringLiteral("Games.ini"), QStringLiteral("Farrowind/GamesPlayed")).toString(),
                 QStringLiteral(" %1").arg(games.trimmed().toInt() + 1));
        QCOMPARE(books(), balance());
        QThread::msleep(2000);
        m_x.click(quitButton.center());
        QVERIFY(m_x.game().waitForFinished(10000));
    }

    // SIGKILL after a game: the next start shows the same session, its time going on from
    // what was stored; QUIT closes it.
    void sessionSurvivesAKill()
    {
        startAndWait();
        const qint64 held = balance();
        m_x.click(menuButton.center());
        m_x.click(inMenu(addCredits));
        m_x.click(inMenu(menuExit));
        QVERIFY(XSession::waitFor([&] { return balance() == held + 1000; }, 10000));
        const QString started = session(QStringLiteral("Started"));
        const qint64 games = session(QStringLiteral("Games")).toLongLong();
        m_x.click(betButton1.center());
        QThread::msleep(4000);
        QCOMPARE(session(QStringLiteral("Games")).toLongLong(), games + 1);
        const qint64 elapsed = session(QStringLiteral("ElapsedMs")).toLongLong();
        QVERIFY(elapsed > 4000);
        QVERIFY(sessionLineShown());

        m_x.game().kill();
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(m_x.game().exitStatus(), QProcess::CrashExit);
        QCOMPARE(session(QStringLiteral("Open")), QStringLiteral("1"));

        startAndWait();
        QVERIFY(sessionLineShown());
        m_x.click(betButton1.center());
        QThread::msleep(4000);
        QCOMPARE(session(QStringLiteral("Started")), started);
        QCOMPARE(session(QStringLiteral("Games")).toLongLong(), games + 2);
        QVERIFY(session(QStringLiteral("ElapsedMs")).toLongLong() > elapsed + 2000);

        m_x.click(quitButton.center());
        QVERIFY(m_x.game().waitForFinished(10000));
        QCOMPARE(session(QStringLiteral("Open")), QStringLiteral("0"));
    }

    void cleanupTestCase() { m_x.stop(); }
};

QTEST_MAIN(TestStoredCredits)
#include "tst_storedcredits.moc"
