// SPDX-License-Identifier: MIT
// The double-up's rules: a win gambled on the colour or the suit of one card at a time, at
// most five times, and handed back when the player takes it or the gamble ends by itself.
#pragma once

#include <QObject>
#include <QString>

class DoubleUpHost;
class RandomSource;

class DoubleUpGamble : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxGuesses = 5;

    DoubleUpGamble(DoubleUpHost &host, RandomSource &random, QObject *parent = nullptr);

    // Starts a gamble with this amount at stake and no guesses made. Refused while one is in
    // progress, as that one's amount would be lost.
    bool begin(qint32 amount);

    // A guess on the next card: colour CardGamble::Red or Black, suit a suit code. Refused
    // outside a gamble, once it is lost or five guesses are made, and for a value that names
    // no colour or suit. An allowed guess draws the card, settles the amount (colour x2,
    // suit x4, wrong 0) and has the host store the result before guessed() is emitted: a
    // card is never seen before its outcome is on disk.
    bool guessColour(int colour);
    bool guessSuit(int suit);

    // Ends the gamble and hands the amount to the host. Refused outside a gamble.
    bool takeWin();

    bool inProgress() const { return m_inProgress; }
    qint32 amount() const { return m_amount; }
    int guessesMade() const { return m_guessesMade; }
    bool isLost() const { return m_lost; }
    // Lost, or guessed five times: taking the amount is all that is left.
    bool isFinished() const { return m_lost || m_guessesMade >= MaxGuesses; }
    bool canGuess() const { return m_inProgress && !isFinished(); }

    // The last guess of this gamble and the card it drew; -1 before the first guess.
    int lastCard() const { return m_lastCard; }
    int lastGuess() const { return m_lastGuess; }
    bool lastGuessOnSuit() const { return m_lastGuessOnSuit; }
    bool lastGuessWon() const { return m_lastCard >= 0 && !m_lost; }

signals:
    // A guess is settled and stored; its card may be shown now.
    void guessed();
    // The gamble is over and the host has the amount.
    void ended(qint32 amount);

private:
    bool guess(int value, bool onSuit);

    DoubleUpHost &m_host;
    RandomSource &m_random;
    bool m_inProgress = false;
    qint32 m_amount = 0;
    int m_guessesMade = 0;
    bool m_lost = false;
    int m_lastCard = -1;
    int m_lastGuess = -1;
    bool m_lastGuessOnSuit = false;
};
