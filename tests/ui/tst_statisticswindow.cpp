// SPDX-License-Identifier: MIT
// The "Statistics" window: the player's figures as worked out by hand, the game's own figures
// and the band from its pay sheet, the reset that asks first, and plots that show the run.
#include "machine/playfigures.h"
#include "rules/lineevaluator.h"
#include "ui/dialogs/gamelook.h"
#include "ui/dialogs/statisticsplot.h"
#include "ui/dialogs/statisticswindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <random>

namespace {
QString shown(const StatisticsWindow &w, const char *name)
{
    auto *label = w.findChild<QLabel *>(QLatin1String(name));
    if (!label)
        qFatal("no label %s", name);
    return label->text();
}

StatisticsPlot *plot(const StatisticsWindow &w, const char *name)
{
    return w.findChild<StatisticsPlot *>(QLatin1String(name));
}

// Plays games at one choice of lines and bet with these line wins, into the figures and
// the session's history, as the session does at each game's end.
void play(PlayFigures &figures, PlayHistory *history, int lines, int bet, const QList<qint64> &wins)
{
    for (qint64 win : wins) {
        figures.addGame(lines, bet, win);
        if (history)
            history->add(figures);
    }
}

// What the lines of games drawn at random stops pay, priced by the game's own rules.
QList<qint64> realGames(std::mt19937 &draws, int games, int lines, int bet)
{
    std::uniform_int_distribution<int> stop(1, 20);
    QList<qint64> wins;
    for (int i = 0; i < games; ++i) {
        StartStops stops;
        for (int &s : stops)
            s = stop(draws);
        wins.append(LineEvaluator::evaluate(ReelOutcome::window(stops), lines, bet).total);
    }
    return wins;
}

// Whether a pixel near `at` has the colour: lines are antialiased, so the exact pixel may
// be a blend.
bool colourNear(const QImage &image, QPointF at, const QColor &colour, int reach = 2)
{
    const QPoint centre = at.toPoint();
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 24)
                return true;
        }
    }
    return false;
}

// A picture of the window for a person to look at, when FARROWIND_SHOT_DIR names a folder.
void saveShot(QWidget &window, const QString &name)
{
    const QByteArray dir = qgetenv("FARROWIND_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QVERIFY(window.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(file + QStringLiteral(".png"))));
}

// Answers the next message box once it is up, and remembers what it asked and offered.
void answerNextBox(QMessageBox::StandardButton answer, QString *text, QMessageBox::StandardButton *preset)
{
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(answer, text, preset);
            return;
        }
        *text = box->text();
        *preset = box->standardButton(box->defaultButton());
        if (answer == QMessageBox::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}
} // namespace

class TestStatisticsWindow : public QObject
{
    Q_OBJECT

private slots:
    // A session of eight games at 10 lines after four earlier games at 1 line, worked out by
    // hand; the window shown first after four of the eight games, then refreshed in place.
    void figuresOfAScriptedRun()
    {
        PlayFigures earlier;
        play(earlier, nullptr, 1, 5, {0, 0, 10, 0});
        PlayFigures session;
        PlayFigures allTime = earlier;
        PlayHistory history;
        StatisticsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        const QList<qint64> wins {0, 12, 0, 0, 0, 5, 40, 0};
        for (int i = 0; i < wins.size(); ++i) {
            play(session, &history, 10, 1, {wins[i]});
            allTime.addGame(10, 1, wins[i]);
            if (i == 1) {
                session.addDoubleUp(-12);
                allTime.addDoubleUp(-12);
            }
            if (i == 3) {
                w.showFigures(session, allTime, history);
                QCOMPARE(shown(w, "sessionGames"), QStringLiteral("4"));
                QCOMPARE(shown(w, "sessionReturn"), QStringLiteral("30.00 %")); // 12 of 40
                QCOMPARE(shown(w, "sessionNet"), QStringLiteral("-40"));
            }
        }
        w.showFigures(session, allTime, history);

        // This session: 80 played, 12 + 5 + 40 = 57 won, 3 hits in 8, the 12 lost doubling up.
        QCOMPARE(shown(w, "sessionGames"), QStringLiteral("8"));
        QCOMPARE(shown(w, "sessionPlayed"), QStringLiteral("80"));
        QCOMPARE(shown(w, "sessionWon"), QStringLiteral("57"));
        QCOMPARE(shown(w, "sessionReturn"), QStringLiteral("71.25 %"));
        QCOMPARE(shown(w, "sessionHitRate"), QStringLiteral("37.50 %"));
        QCOMPARE(shown(w, "sessionBiggestWin"), QStringLiteral("40"));
        QCOMPARE(shown(w, "sessionLongestDry"), QStringLiteral("3"));
        QCOMPARE(shown(w, "sessionDoubleUp"), QStringLiteral("-12"));
        QCOMPARE(shown(w, "sessionNet"), QStringLiteral("-35"));
        QCOMPARE(shown(w, "sessionExpectedReturn"), QStringLiteral("90.725 %"));
        QCOMPARE(shown(w, "sessionExpectedHitRate"), QStringLiteral("64.428 %"));

        // All time adds 20 played and 10 won at 1 line: 67 of 100, 4 hits in 12; the game's
        // figures weigh 20 credits at 86.35 % and 80 at 90.725 %, 4 games at 12.9 % and 8 at
        // 64.4283 %.
        QCOMPARE(shown(w, "allTimeGames"), QStringLiteral("12"));
        QCOMPARE(shown(w, "allTimePlayed"), QStringLiteral("100"));
        QCOMPARE(shown(w, "allTimeWon"), QStringLiteral("67"));
        QCOMPARE(shown(w, "allTimeReturn"), QStringLiteral("67.00 %"));
        QCOMPARE(shown(w, "allTimeHitRate"), QStringLiteral("33.33 %"));
        QCOMPARE(shown(w, "allTimeNet"), QStringLiteral("-45"));
        QCOMPARE(shown(w, "allTimeExpectedReturn"), QStringLiteral("89.850 %"));
        QCOMPARE(shown(w, "allTimeExpectedHitRate"), QStringLiteral("47.252 %"));

        // The net plot starts at break-even before the first game and follows every game.
        const StatisticsPlot::Curve &net = plot(w, "netPlot")->curves().first();
        QCOMPARE(net.points.size(), 9);
        QCOMPARE(net.points.first(), QPointF(0, 0));
        // The double-up after the second game counts from the third on.
        QCOMPARE(net.points[2], QPointF(2, -20 + 12));
        QCOMPARE(net.points[3], QPointF(3, -30 + 12 - 12));
        QCOMPARE(net.points.last(), QPointF(8, -35));
        QVERIFY(plot(w, "netPlot")->accessibleDescription().contains(QStringLiteral("-35 credits")));
        QVERIFY(plot(w, "returnPlot")->accessibleDescription().contains(QStringLiteral("71.25 %")));
    }

    // The expected return and its 95 % band after a run at one choice of lines and one credit
    // a line: the pay sheet's return ± 1.96 × its σ per credit / √games.
    void bandFromThePaySheet_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("games");
        QTest::addColumn<double>("rtp");
        QTest::addColumn<double>("sd");
        QTest::addColumn<QString>("shownRtp");
        QTest::newRow("1 line") << 1 << 400 << 86.350 << 4.427 << "86.350 %";
        QTest::newRow("10 lines") << 10 << 100 << 90.725 << 2.787 << "90.725 %";
    }
    void bandFromThePaySheet()
    {
        QFETCH(int, lines);
        QFETCH(int, games);
        QFETCH(double, rtp);
        QFETCH(double, sd);
        QFETCH(QString, shownRtp);
        PlayFigures f;
        PlayHistory history;
        play(f, &history, lines, 1, QList<qint64>(games, 0));
        StatisticsWindow w;
        w.showFigures(f, f, history);

        QCOMPARE(shown(w, "sessionExpectedReturn"), shownRtp);
        StatisticsPlot *returns = plot(w, "returnPlot");
        QVERIFY(returns->accessibleDescription().contains(shownRtp));
        const StatisticsPlot::Curve &expected = returns->curves().first();
        QVERIFY(std::abs(expected.points.last().y() - rtp) < 1e-9);
        // σ is pinned to three decimals, so the band's edges to about 0.01 %.
        const double half = 1.96 * sd / std::sqrt(double(games)) * 100;
        const StatisticsPlot::Band &band = *returns->band();
        QVERIFY2(std::abs(band.high.last().y() - (rtp + half)) < 0.02,
                 qPrintable(QString::number(band.high.last().y())));
        QVERIFY2(std::abs(band.low.last().y() - (rtp - half)) < 0.02, qPrintable(QString::number(band.low.last().y())));
        // It narrows as the games add up.
        for (qsizetype i = 1; i < band.high.size(); ++i)
            QVERIFY(band.high[i].y() - band.low[i].y() < band.high[i - 1].y() - band.low[i - 1].y() + 1e-9);
    }

    void resetAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("resets");
        QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
        QTest::newRow("no") << int(QMessageBox::No) << 0;
        QTest::newRow("escape") << int(QMessageBox::Escape) << 0;
    }
    void resetAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, resets);
        StatisticsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy reset(&w, &StatisticsWindow::resetRequested);
        QString question;
        QMessageBox::StandardButton preset = QMessageBox::NoButton;
        answerNextBox(QMessageBox::StandardButton(answer), &question, &preset);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("resetButton")), Qt::LeftButton);

        QCOMPARE(reset.count(), resets);
        QCOMPARE(preset, QMessageBox::No);
        QVERIFY(question.contains(QStringLiteral("meters are not reset")));
        QVERIFY(w.isVisible());
    }

    // The keys: Alt+R asks to reset, Alt+C and Esc close.
    void keys()
    {
        StatisticsWindow w;
        for (const auto &[key, modifiers] :
             {std::pair(Qt::Key_C, Qt::AltModifier), std::pair(Qt::Key_Escape, Qt::NoModifier)}) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(&w, key, modifiers);
            // A mnemonic clicks its button as a short press, so the click comes a moment later.
            QTRY_VERIFY(!w.isVisible());
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QString question;
        QMessageBox::StandardButton preset = QMessageBox::NoButton;
        answerNextBox(QMessageBox::No, &question, &preset);
        QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!question.isEmpty());
    }

    // No games: no rates, and the plots say so in place of empty axes; a window that showed
    // games before goes back to that after a reset.
    void noGames()
    {
        PlayFigures f;
        PlayHistory history;
        play(f, &history, 5, 2, {0, 4});
        StatisticsWindow w;
        w.showFigures(f, f, history);
        QVERIFY(!plot(w, "netPlot")->isEmpty());
        w.showFigures({}, f, {});

        QCOMPARE(shown(w, "sessionGames"), QStringLiteral("0"));
        QCOMPARE(shown(w, "sessionReturn"), QStringLiteral("–"));
        QCOMPARE(shown(w, "sessionExpectedHitRate"), QStringLiteral("–"));
        QCOMPARE(shown(w, "sessionNet"), QStringLiteral("0"));
        QCOMPARE(shown(w, "allTimeReturn"), QStringLiteral("20.00 %"));
        for (const char *name : {"netPlot", "returnPlot"}) {
            StatisticsPlot *p = plot(w, name);
            QVERIFY(p->isEmpty());
            QCOMPARE(p->accessibleDescription(), QStringLiteral("No games yet this session"));
            QVERIFY(!p->accessibleName().isEmpty());
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        saveShot(w, QStringLiteral("statistics empty"));
    }

    // The plots keep every game of the run in view, the break-even line too, whatever its
    // shape: one game, losses only, a swing of millions.
    void netPlotShowsTheRun_data()
    {
        QTest::addColumn<QList<qint64>>("wins");
        QTest::addColumn<int>("bet");
        QTest::newRow("one game") << QList<qint64> {0} << 1;
        QTest::newRow("losses only") << QList<qint64>(60, 0) << 20;
        QTest::newRow("a huge win") << QList<qint64> {0, 0, 2'000'000, 0, 0} << 20;
        QTest::newRow("long, decimated") << QList<qint64>(3000, 1) << 1;
    }
    void netPlotShowsTheRun()
    {
        QFETCH(QList<qint64>, wins);
        QFETCH(int, bet);
        PlayFigures f;
        PlayHistory history;
        play(f, &history, 10, bet, wins);
        StatisticsWindow w;
        w.resize(900, 600);
        w.showFigures(f, f, history);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        StatisticsPlot *netPlot = plot(w, "netPlot");
        const QImage image = netPlot->grab().toImage();
        const QRectF area = netPlot->plotArea();
        const StatisticsPlot::Curve &net = netPlot->curves().first();
        QVERIFY(netPlot->valueRange().low <= 0 && netPlot->valueRange().high >= 0);
        for (const QPointF &p : net.points) {
            QVERIFY(p.y() >= netPlot->valueRange().low && p.y() <= netPlot->valueRange().high);
            QVERIFY(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(netPlot->position(p)));
        }
        QVERIFY(colourNear(image, netPlot->position(net.points.last()), net.colour));
        saveShot(w, QStringLiteral("statistics ") + QLatin1String(QTest::currentDataTag()));
    }

    // The return plot over a session of real games: the band lies around the expected
    // return, the player's line is drawn, and the first game's wide swing does not flatten
    // the rest.
    void returnPlotLooksRight_data()
    {
        QTest::addColumn<bool>("gameLook");
        QTest::newRow("light desktop") << false;
        QTest::newRow("game look") << true;
    }
    void returnPlotLooksRight()
    {
        QFETCH(bool, gameLook);
        const QPalette desktop = QApplication::palette();
        if (gameLook)
            QApplication::setPalette(GameLook::palette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        std::mt19937 draws(2112);
        PlayFigures allTime;
        for (int lines : {1, 5, 10})
            play(allTime, nullptr, lines, 1, realGames(draws, 500, lines, 1));
        PlayFigures session;
        PlayHistory history;
        // The first game, at 1 line, pays 100, doubled up once: a return of 10,000 %.
        const QList<qint64> later = realGames(draws, 399, 10, 2);
        for (PlayFigures *f : {&session, &allTime}) {
            PlayHistory *h = f == &session ? &history : nullptr;
            play(*f, h, 1, 1, {100});
            f->addDoubleUp(100);
            play(*f, h, 10, 2, later);
        }
        StatisticsWindow w;
        w.resize(900, 600);
        w.showFigures(session, allTime, history);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        StatisticsPlot *returns = plot(w, "returnPlot");
        QVERIFY(returns->valueRange().high < 1000);
        QCOMPARE(returns->valueRange().low, 0.0);

        const QImage image = returns->grab().toImage();
        const StatisticsPlot::Band &band = *returns->band();
        const StatisticsPlot::Curve &expected = returns->curves()[0];
        const StatisticsPlot::Curve &mine = returns->curves()[1];
        const qsizetype at = expected.points.size() * 3 / 4;
        const QPointF line = returns->position(expected.points[at]);
        const double top = returns->position(band.high[at]).y();
        const double bottom = returns->position(band.low[at]).y();
        QVERIFY(top < line.y() - 10 && bottom > line.y() + 10);
        // Shaded between the line and the band's edges, plain beyond them.
        QVERIFY(colourNear(image, {line.x(), (line.y() + top) / 2}, band.colour, 0));
        QVERIFY(colourNear(image, {line.x(), (line.y() + bottom) / 2}, band.colour, 0));
        QVERIFY(!colourNear(image, {line.x(), top - 6}, band.colour, 0));
        QVERIFY(colourNear(image, returns->position(mine.points.last()), mine.colour));

        saveShot(w, gameLook ? QStringLiteral("statistics") : QStringLiteral("statistics light"));
    }
};

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
