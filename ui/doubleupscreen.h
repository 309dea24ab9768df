// SPDX-License-Identifier: MIT
// The double-up screen: shows the gamble played on DoubleUpGamble. It forwards the player's
// choices to the gamble and presents each settled guess: the card, a half-second pause, then
// the amount, the sound, the history row and the flashes, and the card turned back 2 s later.
#pragma once

#include "machine/doubleupgamble.h"
#include "machine/gameclock.h"

#include <QGraphicsScene>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <array>
#include <optional>

class Artwork;
class ImageItem;
class PictureButton;
class QGraphicsObject;
class SoundRequest;
class StageView;
class TextLabel;

class DoubleUpScreen : public QObject
{
    Q_OBJECT
public:
    // Ended: between double-ups. Choosing: waiting for a guess or back. Revealing: the card
    // is shown and the half-second pause runs. Result: the amount is shown and the card
    // stays up until the 4th cardTimer tick.
    enum class Phase { Ended, Choosing, Revealing, Result };

    static constexpr int PauseMs = 500;
    // Ticks of cardTimer (500 ms each) from the result until the card is turned back.
    static constexpr int CardTicksShown = 4;

    DoubleUpScreen(DoubleUpGamble &gamble, StageView &view, const Artwork &art, SoundRequest *sound, GameClock &clock,
                   QObject *parent = nullptr);
    ~DoubleUpScreen() override;

    DoubleUpGamble &gamble() const { return m_gamble; }

    // The amount as the screen shows it: a guess's outcome appears once its card has been up
    // for the pause.
    qint32 amount() const { return m_shownAmount; }
    QString amountBetText() const;

    // Puts the screen in the view and returns at once; the first call also starts the prize
    // flash. A new double-up shows the gamble's amount.
    void show();
    bool isShown() const { return m_shown; }

    // The player's choices, passed to the gamble while the screen waits for one. Refused
    // while a card is up, so a late click cannot guess or take twice.
    void guessSuit(int suit);     // 0 spade, 1 club, 2 heart, 3 diamond
    void guessColour(int colour); // 1 red, 0 black
    void takeWin();               // back's click

    // Why guesses are refused while the stored files cannot be written; empty hides it.
    void setStoreProblem(const QString &text);

    // Timer handlers; each does nothing when its step is not due in the current phase.
    void cardTimerTick();
    void suitColourFlashTick();
    void winFlashTick();
    void addToHistory(int card);

    Phase phase() const { return m_phase; }
    int cardTicks() const { return m_cardTicks; }
    bool flashFlag() const { return m_flashFlag; }
    // Suit codes of the shown history pictures, previousCard0 first.
    QList<int> history() const { return m_history; }

    QGraphicsScene *scene() { return &m_scene; }
    // A control by its name ("amountBet", "red", "previousCard3", ...); nullptr if there is none.
    QGraphicsObject *control(const QString &name) const;

    QTimer &suitColourFlash() { return m_suitColourFlash; }
    QTimer &winFlash() { return m_winFlash; }
    QTimer &cardTimer() { return m_cardTimer; }
    ClockWake &pauseWake() { return m_pauseWake; }

signals:
    // The card is turned back and the screen waits for a guess or back.
    void readyForChoice();
    // The gamble is over and the screen has left the view: the main screen comes back.
    void finished();

private:
    void buildScene();
    void describeScene(TextLabel *chooseTitle, TextLabel *gambleTitle);
    TextLabel *addLabel(const QString &name, const QString &text, const QFont &font, qreal left, qreal top, qreal width,
                        qreal height, Qt::Alignment alignment);
    PictureButton *addButton(const QString &name, const QString &picture, qreal left, qreal top, qreal width,
                             qreal height);
    ImageItem *addImage(const QString &name, const QString &picture, qreal left, qreal top, qreal width, qreal height);

    void revealCard();
    void gambleEnded(qint32 amount);
    void finishPause();
    void disableChoices();
    void enableChoices();
    void showCard(int card);
    void hideCard();
    void showPrize();
    void stopWinFlash();
    void writeAmount(qint32 amount);
    void redrawHistory();

    DoubleUpGamble &m_gamble;
    StageView &m_view;
    const Artwork &m_art;
    SoundRequest *m_sound;

    QGraphicsScene m_scene;
    TextLabel *m_amountBet = nullptr;
    TextLabel *m_prizeFlash = nullptr;
    TextLabel *m_redBlackTitle = nullptr;
    TextLabel *m_suitTitle = nullptr;
    TextLabel *m_youWin = nullptr;
    TextLabel *m_storeProblem = nullptr;
    TextLabel *m_previousCardsTitle = nullptr;
    std::array<ImageItem *, 10> m_previousCards {};
    std::array<QPixmap, 4> m_suitPictures; // the history pictures, by suit code
    ImageItem *m_backCard = nullptr;
    std::array<ImageItem *, 4> m_faces {}; // by suit code
    std::array<PictureButton *, 6> m_choices {};
    PictureButton *m_back = nullptr;

    QTimer m_suitColourFlash;
    QTimer m_winFlash;
    QTimer m_cardTimer;
    ClockWake m_pauseWake; // the end of the pause while a card is revealed

    Phase m_phase = Phase::Ended;
    bool m_loaded = false;
    bool m_shown = false;
    qint32 m_shownAmount = 0;
    qint32 m_cardTicks = 0;
    bool m_flashFlag = false;
    qint32 m_winFlashCount = 0;
    QList<int> m_history;
};
