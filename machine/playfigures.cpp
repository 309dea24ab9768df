// SPDX-License-Identifier: MIT
#include "machine/playfigures.h"

#include "rules/payfigures.h"

#include <algorithm>
#include <cmath>

namespace {
// The band of the return of games whose wins sum to this variance: z standard deviations of
// the total win, per credit played.
double band(double z, double wonVariance, qint64 played)
{
    // With z 1.96, a variance of 10000 and 1000 credits played this gives 1.96 * 100 / 1000 =
    // 0.196, a band of 19.6 points either side.
    return played > 0 ? z * std::sqrt(wonVariance) / double(played) : 0.0;
}
} // namespace

double PlayFigures::returnBand(double z) const
{
    return band(z, wonVariance, played);
}

double PlayHistory::Point::returnRate() const
{
    return PlayFigures {.played = played, .won = won}.returnRate();
}

double PlayHistory::Point::expectedReturn() const
{
    return PlayFigures {.played = played, .expectedWon = expectedWon}.expectedReturn();
}

double PlayHistory::Point::returnBand(double z) const
{
    return band(z, wonVariance, played);
}

void PlayFigures::addGame(int lines, int betPerLine, qint64 lineWin)
{
    ++games;
    played += qint64(lines) * betPerLine;
    won += lineWin;
    if (lineWin > 0) {
        ++hits;
        dry = 0;
    } else {
        // dry is raised before the comparison, so the current losing game counts towards the
        // longest run.
        longestDry = std::max(longestDry, ++dry);
    }
    biggestWin = std::max(biggestWin, lineWin);
    // Without an entry for this number of lines the game still counts above, but the expected sums
    // do not grow.
    if (const PayFigures::Choice *c = PayFigures::choice(lines)) {
        const double bet = betPerLine;
        expectedWon += bet * double(c->won) / double(PayFigures::Outcomes);
        expectedHits += c->hitFrequency();
        // The variance grows with the square of the bet: twice the bet adds four times as much.
        wonVariance += bet * bet * c->winVariance();
    }
}

void PlayHistory::amendLast(const PlayFigures &figures)
{
    // The last point may belong to an earlier game: at stride 4 after game 10 it is game 8's and
    // stays untouched.
    if (!m_points.isEmpty() && m_points.last().games == figures.games)
        m_points.last() = {figures.games, figures.net(),       figures.played,
                           figures.won,   figures.expectedWon, figures.wonVariance};
}

void PlayHistory::add(const PlayFigures &figures)
{
    if (figures.games % m_stride != 0)
        return;
    m_points.append(
        {figures.games, figures.net(), figures.played, figures.won, figures.expectedWon, figures.wonVariance});
    if (m_points.size() < MaxPoints)
        return;
    // Full: keep the points on a grid twice as wide.
    m_stride *= 2;
    // From stride 1, games 1 to 1000 fill the list; stride 2 then keeps 2, 4 and so on to 1000,
    // 500 points.
    QList<Point> kept;
    kept.reserve(MaxPoints / 2 + 1);
    for (const Point &p : std::as_const(m_points)) {
        if (p.games % m_stride == 0)
            kept.append(p);
    }
    m_points = std::move(kept);
}

void PlayHistory::restore(QList<Point> points, qint64 stride)
{
    m_points = std::move(points);
    // add() takes a remainder by the stride, so it must never be 0.
    m_stride = std::max<qint64>(1, stride);
}

void PlayHistory::clear()
{
    m_points.clear();
    m_stride = 1;
}
