// SPDX-License-Identifier: MIT
// The double-up's rules: a win gambled on the colour or the suit of one card at a time, at
// most five times, and handed back when the player takes it or the gamble ends by itself.
// Each guess takes its time on the game clock: the card is up for a pause before its outcome
// counts as shown, then the outcome stays up before the next choice; a loss or the fifth guess
// ends the gamble when that time is over, with or without a screen.
#pragma once

#include "machine/doubleupchoices.h"
#include "machine/doubleuphost.h"
#include "machine/gameclock.h"
#include "rules/cardgamble.h"

#include <QObject>
#include <QString>

class RandomSource;

class DoubleUpGamble : public QObject, public DoubleUpChoices
{
    Q_OBJECT
public:
    static constexpr int MaxGuesses = CardGamble::MaxGuesses;
    // The card is up this long before its outcome is shown.
    static constexpr int RevealMs = 500;
    // The outcome stays up this long before the card is turned back.
    static constexpr int ResultMs = 2000;

    // Ended: no gamble. Choosing: waiting for a guess or the take-win. Revealing: a guess's
    // card is up and its pause runs. Result: its outcome is shown, until the card turns back.
    enum class Step { Ended, Choosing, Revealing, Result };
    Q_ENUM(Step)

    DoubleUpGamble(DoubleUpHost &host, RandomSource &random, GameClock &clock, QObject *parent = nullptr);

    // Shows a gamble the host has begun, at its amount at stake with no guesses made. Refused
    // when the host holds none, and once it is shown.
    bool begin();

    // A guess on the next card: colour CardGamble::Red or Black, suit a suit code. Refused
    // unless the gamble waits for a choice, once it is lost or five guesses are made, and for
    // a value that names no colour or suit. An allowed guess draws the card, settles the
    // amount (colour x2, suit x4, wrong 0) and has the host store the result before guessed()
    // is emitted: a card is never seen before its outcome is on disk.
    bool guessColour(int colour) override;
    bool guessSuit(int suit) override;

    // Ends the gamble and hands the amount to the host. Refused outside a gamble and while a
    // card is up, so a late press cannot take an amount that has not been shown.
    bool takeWin() override;

    // Ended whenever the machine holds no double-up, whatever was shown last.
    Step step() const { return m_host.gambling() ? m_step : Step::Ended; }
    bool inProgress() const { return m_host.gambling(); }
    qint32 amount() const { return m_host.amountAtStake(); }
    // The amount as the player has seen it: a guess's outcome counts once its card has been
    // up for the pause, and what a gamble handed back stays shown after it.
    qint32 shownAmount() const
    {
        return m_step == Step::Revealing || m_step == Step::Ended ? m_amountBefore : amount();
    }
    int guessesMade() const { return m_host.guessesMade(); }
    bool isLost() const { return m_lost; }
    // Lost, or guessed five times: taking the amount is all that is left.
    bool isFinished() const { return m_lost || guessesMade() >= MaxGuesses; }
    bool canGuess() const { return m_step == Step::Choosing && !isFinished(); }

    // The last guess of this gamble and the card it drew; -1 before the first guess.
    int lastCard() const { return m_lastCard; }
    int lastGuess() const { return m_lastGuess; }
    bool lastGuessOnSuit() const { return m_lastGuessOnSuit; }
    bool lastGuessWon() const { return m_lastCard >= 0 && !m_lost; }
    // The cards drawn so far, the last guess's included once it is stored, oldest first.
    QList<int> cardsDrawn() const { return m_host.cardsDrawn(); }

signals:
    // A guess is settled and stored; its card may be shown now.
    void guessed();
    // The card has been up for its pause: its outcome may be shown now.
    void revealed();
    // The card is turned back and the gamble waits for a guess or the take-win.
    void readyForChoice();
    // The gamble is over and the host has the amount.
    void ended(qint32 amount);

private:
    bool guess(int value, bool onSuit);
    void stepDue();

    DoubleUpHost &m_host;
    RandomSource &m_random;
    ClockWake m_wake;
    Step m_step = Step::Ended;
    qint32 m_amountBefore = 0; // at stake when the last card was drawn; handed back once ended
    bool m_lost = false;
    int m_lastCard = -1;
    int m_lastGuess = -1;
    bool m_lastGuessOnSuit = false;
};
