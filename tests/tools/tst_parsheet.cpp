// SPDX-License-Identifier: MIT
#include "parsheet.h"
#include "report.h"

#include "rules/gametables.h"
#include "rules/lineevaluator.h"
#include "rules/payfigures.h"
#include "rules/randomsource.h"
#include "rules/reelstrips.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>
#include <numeric>

namespace {

// Stops of a reel that carry a symbol.
int countOn(int reel, int symbol)
{
    const auto &strip = ReelStrips::strips[std::size_t(reel - 1)];
    return int(std::count(strip.begin(), strip.end(), symbol));
}

double probabilityOf(const Par::ChoiceFigures &c, qint32 win)
{
    for (const Par::WinCount &w : c.wins)
        if (w.win == win)
            return c.probability(w);
    return 0;
}

} // namespace

class TestParSheet : public QObject
{
    Q_OBJECT

    Par::Sheet m_sheet; // worked out once; every test reads the same figures

private slots:
    void initTestCase()
    {
        m_sheet = Par::compute();
        qInfo("enumeration took %.2f s", m_sheet.seconds);
    }

    void figuresAddUp_data()
    {
        QTest::addColumn<int>("lines");
        for (int lines : Par::LineChoices)
            QTest::addRow("%d lines", lines) << lines;
    }

    void figuresAddUp()
    {
        QFETCH(int, lines);
        const Par::ChoiceFigures *c = m_sheet.choice(lines);
        QVERIFY(c);

        // The played lines' returns make up the total, to the credit.
        qint64 linesWon = 0;
        double linesRtp = 0;
        for (int line = 1; line <= lines; ++line) {
            linesWon += m_sheet.lines[line].won;
            linesRtp += m_sheet.lines[line].rtp;
        }
        QCOMPARE(c->won, linesWon);
        QCOMPARE(c->rtp, linesRtp / lines);

        // Every outcome pays exactly one amount: the amounts, zero included, cover them all once.
        QVERIFY(!c->wins.empty());
        QCOMPARE(c->wins.front().win, 0);
        QCOMPARE(c->wins.front().outcomes, Par::Outcomes - c->hits);
        qint64 outcomes = 0, won = 0;
        double probability = 0;
        for (std::size_t i = 0; i < c->wins.size(); ++i) {
            const Par::WinCount &w = c->wins[i];
            QVERIFY(w.outcomes > 0);
            if (i > 0)
                QVERIFY(w.win > c->wins[i - 1].win);
            outcomes += w.outcomes;
            won += qint64(w.win) * w.outcomes;
            probability += c->probability(w);
        }
        QCOMPARE(outcomes, Par::Outcomes);
        QVERIFY(std::abs(probability - 1.0) < 1e-12);
        QCOMPARE(won, c->won);

        // A game hits when any played line does.
        double bestLine = 0, lineSum = 0;
        for (int line = 1; line <= lines; ++line) {
            bestLine = std::max(bestLine, m_sheet.lines[line].hitFrequency);
            lineSum += m_sheet.lines[line].hitFrequency;
        }
        QVERIFY(c->hitFrequency >= bestLine);
        QVERIFY(c->hitFrequency <= lineSum + 1e-12);

        // The spread from the amounts' probabilities, per credit staked.
        double variance = 0;
        for (const Par::WinCount &w : c->wins)
            variance += c->probability(w) * std::pow(double(w.win) / lines - c->rtp, 2);
        QVERIFY(std::abs(c->sd - std::sqrt(variance)) < 1e-9);
        QVERIFY(c->sd > 0);
    }

    // The sheet against figures worked out apart from the game, from the strips and the pay
    // table alone: each to four decimals. Hit frequencies are of games
    // that pay on any played line.
    void headlineFigures_data()
    {
        QTest::addColumn<QString>("figure"); // "line return", "line hits", "return", "hits"
        QTest::addColumn<int>("number");     // the line, or the number of lines played
        QTest::addColumn<double>("percent"); // to four decimals
        for (int line = 1; line <= 10; ++line) {
            QTest::addRow("return of line %d", line)
                << QStringLiteral("line return") << line << (line == 8 ? 130.1 : 86.35);
            QTest::addRow("hits of line %d", line) << QStringLiteral("line hits") << line << 12.9;
        }
        QTest::newRow("return at 1 line") << QStringLiteral("return") << 1 << 86.35;
        QTest::newRow("return at 3 lines") << QStringLiteral("return") << 3 << 86.35;
        QTest::newRow("return at 5 lines") << QStringLiteral("return") << 5 << 86.35;
        QTest::newRow("return at 7 lines") << QStringLiteral("return") << 7 << 86.35;
        QTest::newRow("return at 10 lines") << QStringLiteral("return") << 10 << 90.725;
        QTest::newRow("hits at 1 line") << QStringLiteral("hits") << 1 << 12.9;
        QTest::newRow("hits at 3 lines") << QStringLiteral("hits") << 3 << 36.425;
        QTest::newRow("hits at 5 lines") << QStringLiteral("hits") << 5 << 40.6375;
        QTest::newRow("hits at 7 lines") << QStringLiteral("hits") << 7 << 55.3845;
        QTest::newRow("hits at 10 lines") << QStringLiteral("hits") << 10 << 64.4283;
    }

    void headlineFigures()
    {
        QFETCH(QString, figure);
        QFETCH(int, number);
        QFETCH(double, percent);
        double value = 0;
        if (figure == u"line return") {
            value = m_sheet.lines[number].rtp;
        } else if (figure == u"line hits") {
            value = m_sheet.lines[number].hitFrequency;
        } else {
            const Par::ChoiceFigures *c = m_sheet.choice(number);
            QVERIFY(c);
            value = figure == u"return" ? c->rtp : c->hitFrequency;
        }
        QVERIFY2(std::abs(value * 100 - percent) <= 0.00005, qPrintable(QStringLiteral("%1 %2 is %3 %, not %4 %")
                                                                            .arg(figure)
                                                                            .arg(number)
                                                                            .arg(value * 100, 0, 'f', 6)
                                                                            .arg(percent)));
    }

    // The game keeps the sheet's totals in a table of its own; it must be the enumeration's.
    void gameTableIsTheSheet()
    {
        for (const Par::ChoiceFigures &c : m_sheet.choices) {
            const PayFigures::Choice *table = PayFigures::choice(c.lines);
            QVERIFY(table);
            qint64 squares = 0;
            for (const Par::WinCount &w : c.wins)
                squares += qint64(w.win) * w.win * w.outcomes;
            QCOMPARE(table->won, c.won);
            QCOMPARE(table->hits, c.hits);
            QCOMPARE(table->wonSquares, squares);
            QVERIFY(std::abs(table->rtp() - c.rtp) < 1e-12);
            QVERIFY(std::abs(table->sd() - c.sd) < 1e-9);
        }
        QVERIFY(!PayFigures::choice(2));
    }

    void moreLinesNeverHitLess()
    {
        for (std::size_t i = 1; i < m_sheet.choices.size(); ++i) {
            QVERIFY(m_sheet.choices[i].hits >= m_sheet.choices[i - 1].hits);
            QVERIFY(m_sheet.choices[i].won >= m_sheet.choices[i - 1].won);
        }
    }

    // Each line reads three independent reels, each resting anywhere with the same chance,
    // so only the strips decide a line's figures: the two halves carry the same strips, and
    // line 8 differs from the others by its bar pays alone.
    void linesFollowTheStrips()
    {
        using namespace Symbol;
        const Par::LineFigures &first = m_sheet.lines[1];
        for (int line = 2; line <= 10; ++line) {
            QCOMPARE(m_sheet.lines[line].hits, first.hits);
            if (line != 8)
                QCOMPARE(m_sheet.lines[line].won, first.won);
        }
        const qint64 otherReels = 20 * 20;
        qint64 extra = 0;
        for (auto [bar, table, onLine8] :
             {std::tuple {SingleBar, 50, 200}, {DoubleBar, 100, 300}, {TripleBar, 200, 2000}})
            extra += qint64(onLine8 - table) * countOn(5, bar) * countOn(4, bar) * countOn(3, bar) * otherReels;
        QVERIFY(extra > 0);
        QCOMPARE(m_sheet.lines[8].won - first.won, extra);

        // One line: cherries on reel 1 pay 2, with cherries on reel 2 as well 5 (the centre
        // reel carries none), three triple bars 200.
        const Par::ChoiceFigures &one = *m_sheet.choice(1);
        const double c1 = countOn(1, Cherries) / 20.0, c2 = countOn(2, Cherries) / 20.0;
        QCOMPARE(countOn(3, Cherries), 0);
        QCOMPARE(probabilityOf(one, 2), c1 * (1 - c2));
        QCOMPARE(probabilityOf(one, 5), c1 * c2);
        QCOMPARE(probabilityOf(one, 200),
                 countOn(1, TripleBar) * countOn(2, TripleBar) * countOn(3, TripleBar) / 8000.0);
    }

    // The enumeration prices all ten lines once and sums the first ones for each choice; the
    // game's own total for the lines and bet played must be that sum times the bet.
    void evaluateTotalIsTheSumOfThePlayedLines()
    {
        GameRandom pick(2024);
        int paying = 0;
        for (int sample = 0; sample < 2000; ++sample) {
            StartStops starts {};
            for (int &stop : starts)
                stop = int(std::floor(pick.next() * 20) + 1);
            const SymbolWindow window = ReelOutcome::window(starts);
            for (int lines : Par::LineChoices) {
                for (int bet : GameTables::BetChoices) {
                    const LineWins wins = LineEvaluator::evaluate(window, lines, bet);
                    const qint32 sum = std::accumulate(wins.perCredit.begin(), wins.perCredit.begin() + lines, 0);
                    QCOMPARE(wins.total, sum * bet);
                    paying += wins.total > 0;
                }
            }
        }
        QVERIFY(paying > 0);
    }

    void doubleUpGuessReturnsTheStake()
    {
        for (const Par::GuessFigures &g : m_sheet.DoubleUpScreen.colour) {
            QCOMPARE(g.winProbability, 0.5);
            QCOMPARE(g.rtp, 1.0);
        }
        for (const Par::GuessFigures &g : m_sheet.DoubleUpScreen.suit) {
            QCOMPARE(g.winProbability, 0.25);
            QCOMPARE(g.rtp, 1.0);
        }
    }

    // The tool formats carry the very figures of the sheet.
    void reportsCarryTheFigures()
    {
        const QJsonObject json = QJsonDocument::fromJson(Par::jsonReport(m_sheet)).object();
        QCOMPARE(json.value("outcomes").toInteger(), Par::Outcomes);
        const QJsonArray choices = json.value("choices").toArray();
        QCOMPARE(choices.size(), qsizetype(Par::LineChoices.size()));
        for (qsizetype i = 0; i < choices.size(); ++i) {
            const QJsonObject c = choices[i].toObject();
            const Par::ChoiceFigures &exact = m_sheet.choices[std::size_t(i)];
            QCOMPARE(c.value("lines").toInt(), exact.lines);
            QCOMPARE(c.value("return").toDouble(), exact.rtp);
            QCOMPARE(c.value("sd").toDouble(), exact.sd);
            QCOMPARE(c.value("wins").toArray().size(), qsizetype(exact.wins.size()));
            QCOMPARE(c.value("band_90").toArray().size(), qsizetype(Par::BandGames.size()));
        }
        QCOMPARE(json.value("lines").toArray().size(), 10);

        const QStringList csv = Par::csvReport(m_sheet).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(csv.value(0), QStringLiteral("figure,lines,line,games,win,outcomes,value"));
        for (const QString &row : csv)
            QCOMPARE(row.count(u','), 6);
        const QStringList tenLineReturn = csv.filter(QRegularExpression(QStringLiteral("^return,10,")));
        QCOMPARE(tenLineReturn.size(), 1);
        QCOMPARE(tenLineReturn.first().section(u',', 6).toDouble(), m_sheet.choice(10)->rtp);

        const QString text = Par::textReport(m_sheet);
        QVERIFY(text.contains(QString::number(m_sheet.choice(10)->rtp * 100, 'f', 4) + QStringLiteral(" %")));
        QVERIFY(text.contains(QStringLiteral("after 10,000,000 games")));
    }
};

QTEST_GUILESS_MAIN(TestParSheet)
#include "tst_parsheet.moc"
