// SPDX-License-Identifier: MIT
// Tells a screen-reader user what the game did: one announcement when a game ends, one for
// each double-up card and when the double-up ends, and the session's notices. Nothing while
// the reels turn.
#pragma once

#include <QObject>
#include <QString>

class Announcer;
class GameSession;
struct LineWins;

class GameNarrator : public QObject
{
    Q_OBJECT
public:
    GameNarrator(GameSession &session, Announcer &announcer, QObject *parent = nullptr);

    // "Won 40 on lines 3 and 7", "No win".
    static QString gameResult(const LineWins &wins);
    // "Hearts", "Spades", ...; empty for no card.
    static QString suitName(int card);
    // "Hearts: won, the amount is now 80".
    static QString guessResult(int card, bool won, qint32 amount);

private:
    GameSession &m_session;
    Announcer &m_announcer;
};
