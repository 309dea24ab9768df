// SPDX-License-Identifier: MIT
#include "parsheet.h"

#include "rules/cardgamble.h"
#include "rules/lineevaluator.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

namespace Par {

namespace {

// What a won guess multiplies the amount by, as the double-up screen pays it.
constexpr int ColourFactor = 2;
constexpr int SuitFactor = 4;

void count(std::vector<qint64> &byWin, qint32 win)
{
    if (std::size_t(win) >= byWin.size())
        byWin.resize(std::size_t(win) + 1);
    ++byWin[std::size_t(win)];
}

ChoiceFigures summarise(int lines, const std::vector<qint64> &byWin)
{
    ChoiceFigures c;
    c.lines = lines;
    for (std::size_t w = 0; w < byWin.size(); ++w) {
        if (byWin[w] == 0)
            continue;
        c.wins.push_back({qint32(w), byWin[w]});
        c.won += qint64(w) * byWin[w];
        if (w > 0)
            c.hits += byWin[w];
    }
    const double n = double(Outcomes);
    const double mean = double(c.won) / n; // credits per game
    double squares = 0;
    for (const WinCount &w : c.wins)
        squares += double(w.outcomes) * (w.win - mean) * (w.win - mean);
    c.rtp = mean / lines;
    c.hitFrequency = double(c.hits) / n;
    c.sd = std::sqrt(squares / n) / lines;
    c.volatility = Z90 * c.sd;
    return c;
}

} // namespace

double ChoiceFigures::bandHalfWidth(qint64 games, double z) const
{
    return games > 0 ? z * sd / std::sqrt(double(games)) : 0.0;
}

const ChoiceFigures *Sheet::choice(int lines) const
{
    for (const ChoiceFigures &c : choices)
        if (c.lines == lines)
            return &c;
    return nullptr;
}

DoubleUpFigures doubleUpFigures()
{
    // Draws spread evenly over [0, 1): every card takes the share of them that it takes of
    // the interval, since the card boundaries fall on multiples of 1/Draws.
    constexpr int Draws = 1 << 12;
    std::vector<double> grid(Draws);
    for (int i = 0; i < Draws; ++i)
        grid[i] = (i + 0.5) / Draws;
    ScriptedRandom random(grid);
    std::array<double, 4> chance {};
    for (int i = 0; i < Draws; ++i)
        chance[CardGamble::drawCard(random)] += 1.0 / Draws;

    DoubleUpFigures d;
    for (int guess = CardGamble::Black; guess <= CardGamble::Red; ++guess) {
        GuessFigures &g = d.colour[guess];
        g.factor = ColourFactor;
        for (int card = 0; card < 4; ++card)
            if (CardGamble::colourOf(card) == guess)
                g.winProbability += chance[card];
        g.rtp = g.winProbability * g.factor;
    }
    for (int guess = CardGamble::Spades; guess <= CardGamble::Diamonds; ++guess) {
        GuessFigures &g = d.suit[guess];
        g.factor = SuitFactor;
        g.winProbability = chance[guess];
        g.rtp = g.winProbability * g.factor;
    }
    return d;
}

namespace {

// What one worker counted over its share of the rest positions.
struct Tally
{
    std::array<qint64, 11> lineWon {};
    std::array<qint64, 11> lineHits {};
    // Outcomes by win amount at one credit per line, for each choice of lines.
    std::array<std::vector<qint64>, LineChoices.size()> byWin;

    void add(const Tally &other)
    {
        for (int line = 1; line <= 10; ++line) {
            lineWon[line] += other.lineWon[line];
            lineHits[line] += other.lineHits[line];
        }
        for (std::size_t i = 0; i < byWin.size(); ++i) {
            if (byWin[i].size() < other.byWin[i].size())
                byWin[i].resize(other.byWin[i].size());
            for (std::size_t w = 0; w < other.byWin[i].size(); ++w)
                byWin[i][w] += other.byWin[i][w];
        }
    }
};

// Every game whose first reel starts at one of the given stops, priced through the game's own
// outcome and evaluation. Every start stop is equally likely, so covering each once covers
// every game once; the workers share nothing.
Tally enumerate(int firstStop, int lastStop)
{
    Tally t;
    StartStops starts {};
    for (int a = int(firstStop); a <= lastStop; ++a) {
        starts[0] = a;
        for (int b = 1; b <= Stops; ++b) {
            starts[1] = b;
            for (int c = 1; c <= Stops; ++c) {
                starts[2] = c;
                for (int d = 1; d <= Stops; ++d) {
                    starts[3] = d;
                    for (int e = 1; e <= Stops; ++e) {
                        starts[4] = e;
                        const LineWins wins = LineEvaluator::evaluate(ReelOutcome::window(starts), 10, 1);
                        qint32 total = 0;
                        std::size_t next = 0;
                        for (int line = 1; line <= 10; ++line) {
                            const int w = wins.perCredit[std::size_t(line - 1)];
                            t.lineWon[line] += w;
                            t.lineHits[line] += w > 0;
                            total += w;
                            if (line == LineChoices[next])
                                count(t.byWin[next++], total);
                        }
                    }
                }
            }
        }
    }
    return t;
}

} // namespace

Sheet compute()
{
    QElapsedTimer clock;
    clock.start();

    // The first reel's stops are shared out among the cores.
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(Stops)));
    std::vector<std::future<Tally>> parts;
    for (int w = 0; w < workers; ++w) {
        const int first = 1 + w * Stops / workers;
        const int last = (w + 1) * Stops / workers;
        parts.push_back(std::async(std::launch::async, enumerate, first, last));
    }
    Tally tally;
    for (std::future<Tally> &part : parts)
        tally.add(part.get());

    Sheet sheet;
    for (int line = 1; line <= 10; ++line) {
        LineFigures &l = sheet.lines[line];
        l.won = tally.lineWon[line];
        l.hits = tally.lineHits[line];
        l.rtp = double(l.won) / double(Outcomes);
        l.hitFrequency = double(l.hits) / double(Outcomes);
    }
    for (std::size_t i = 0; i < LineChoices.size(); ++i)
        sheet.choices[i] = summarise(LineChoices[i], tally.byWin[i]);
    sheet.DoubleUpScreen = doubleUpFigures();
    sheet.seconds = clock.nsecsElapsed() / 1e9;
    return sheet;
}

} // namespace Par
