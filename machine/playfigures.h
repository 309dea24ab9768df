// SPDX-License-Identifier: MIT
// What the player's games came to over a span of play (this session, or all time), beside
// what the pay sheet says they should come to on average at the lines played.
#pragma once

#include <QDateTime>
#include <QList>
#include <QtGlobal>

struct PlayFigures
{
    qint64 games = 0;
    qint64 played = 0;      // credits staked
    qint64 won = 0;         // credits the lines paid
    qint64 doubleUpNet = 0; // what double-ups added to those wins (negative when lost)
    qint64 hits = 0;        // games whose lines paid anything
    qint64 biggestWin = 0;  // the largest line win of one game
    qint64 longestDry = 0;  // the most games in a row that paid nothing
    qint64 dry = 0;         // games since the last one that paid
    // Sums over the games of what the pay sheet expects at each game's lines and bet: the
    // win, the chance of a hit, and the variance of the win.
    double expectedWon = 0;
    double expectedHits = 0;
    double wonVariance = 0;

    // Credits won and double-up results less credits played: the player's position.
    qint64 net() const { return won + doubleUpNet - played; }
    double returnRate() const { return played > 0 ? double(won) / double(played) : 0.0; }
    double hitRate() const { return games > 0 ? double(hits) / double(games) : 0.0; }
    double expectedReturn() const { return played > 0 ? expectedWon / double(played) : 0.0; }
    double expectedHitRate() const { return games > 0 ? expectedHits / double(games) : 0.0; }
    // Half the width of the band around expectedReturn() that the measured return falls in
    // with probability of the two-sided normal quantile z (1.96 for 95 %).
    double returnBand(double z) const;

    // One game at its lines and bet per line, with what its lines paid.
    void addGame(int lines, int betPerLine, qint64 lineWin);
    // A double-up ended: the amount it ended with less the amount that went in.
    void addDoubleUp(qint64 change) { doubleUpNet += change; }

    bool operator==(const PlayFigures &) const = default;
};

// The session's figures after each game, as far as a plot needs them. A long session keeps
// every second point once the list is full, so the list stays small and spans the session.
class PlayHistory
{
public:
    static constexpr int MaxPoints = 1000;
    // No session plays this many games between two points; a stored stride above it is damage.
    static constexpr qint64 StrideTop = qint64(1) << 40;

    struct Point
    {
        qint64 games = 0;
        qint64 net = 0;
        qint64 played = 0;
        qint64 won = 0;
        double expectedWon = 0;
        double wonVariance = 0;

        // As PlayFigures has them, after this point's game.
        double returnRate() const;
        double expectedReturn() const;
        double returnBand(double z) const;

        bool operator==(const Point &) const = default;
    };

    void add(const PlayFigures &figures);
    // The figures of the game last added changed after it (its double-up ended): its point,
    // if it was kept, follows them.
    void amendLast(const PlayFigures &figures);
    const QList<Point> &points() const { return m_points; }
    // Games between two kept points.
    qint64 stride() const { return m_stride; }
    void restore(QList<Point> points, qint64 stride);
    void clear();

private:
    QList<Point> m_points;
    qint64 m_stride = 1;
};

// The player's figures as stored beside the books: all time, and the session's since it
// began. A session lasts from a start of the program to its orderly end; a run cut off by a
// kill or a power cut goes on with the same session at the next start.
struct PlayRecord
{
    PlayFigures allTime;
    PlayFigures session;
    PlayHistory history;    // the session's points
    QDateTime started;      // when the session began
    qint64 elapsedMs = 0;   // how long the program ran in the session before this run
    qint64 checkedAtMs = 0; // the session's time at its last reality check
    // The session goes on at the next start; false once a run ended in order.
    bool open = false;

    // A new session: its figures and its clock start from nothing; the all-time figures stay.
    void beginSession(const QDateTime &now)
    {
        session = {};
        history.clear();
        started = now;
        elapsedMs = 0;
        checkedAtMs = 0;
        open = true;
    }
};
