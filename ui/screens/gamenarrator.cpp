// SPDX-License-Identifier: MIT
#include "ui/screens/gamenarrator.h"

#include "machine/gamesession.h"
#include "rules/cardgamble.h"
#include "rules/lineevaluator.h"
#include "ui/stage/announcer.h"

#include <QStringList>

// Turns signals from the session and its double-up gamble into spoken messages. The constructor
// makes all the connections, and after that each signal leads to one announcement. The static
// functions build the texts for game results and guesses from their arguments alone, so they can
// be called without a narrator. Session notices go to the announcer unchanged.
GameNarrator::GameNarrator(GameSession &session, Announcer &announcer, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_announcer(announcer)
{
    connect(&session, &GameSession::gameEnded, this,
            [this](const LineWins &wins) { m_announcer.announce(gameResult(wins)); });
    connect(&session, &GameSession::notice, &announcer, &Announcer::announce);
    connect(&session, &GameSession::creditsNeeded, this,
            [this] { m_announcer.announce(tr("Not enough credits for this bet: the Player Menu is open")); });
    const DoubleUpGamble &gamble = session.doubleUp();
    // The gamble is captured by reference and read when the signal arrives, so the card, the
    // outcome and the amount are those of the guess just made.
    connect(&gamble, &DoubleUpGamble::guessed, this, [this, &gamble] {
        m_announcer.announce(guessResult(gamble.lastCard(), gamble.lastGuessWon(), gamble.amount()));
    });
    connect(&gamble, &DoubleUpGamble::ended, this,
            [this](qint32 amount) { m_announcer.announce(tr("Double up over: %1 taken").arg(amount)); });
}

QString GameNarrator::gameResult(const LineWins &wins)
{
    // Line numbers count from 1 and are gathered in rising order, which is also the order they are
    // read out in.
    QStringList lines;
    for (int line = 1; line <= GameTables::LineCount; ++line)
        if (wins.won(line))
            lines << QString::number(line);
    if (wins.total <= 0 || lines.isEmpty())
        return tr("No win");
    if (lines.size() == 1)
        return tr("Won %1 on line %2").arg(wins.total).arg(lines.first());
    const QString last = lines.takeLast();
    return tr("Won %1 on lines %2 and %3").arg(wins.total).arg(lines.join(QStringLiteral(", ")), last);
}

QString GameNarrator::suitName(int card)
{
    switch (card) {
    case CardGamble::Spades: return tr("Spades");
    case CardGamble::Clubs: return tr("Clubs");
    case CardGamble::Hearts: return tr("Hearts");
    case CardGamble::Diamonds: return tr("Diamonds");
    default: return QString();
    }
}

QString GameNarrator::guessResult(int card, bool won, qint32 amount)
{
    const QString suit = suitName(card);
    return won ? tr("%1: won, the amount is now %2").arg(suit).arg(amount)
               : tr("%1: lost, the amount is now %2").arg(suit).arg(amount);
}
