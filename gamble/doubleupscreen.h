// SPDX-License-Identifier: MIT
// The double-up screen: a win gambled on the colour or the suit of one card at a time.
#pragma once

#include "presentation/intervalclock.h"

#include <QGraphicsScene>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <array>
#include <optional>

class Artwork;
class DoubleUpHost;
class HighResCounter;
class ImageItem;
class PictureButton;
class QGraphicsObject;
class RandomSource;
class SoundRequest;
class StageView;
class TextLabel;

class DoubleUpScreen : public QObject
{
    Q_OBJECT
public:
    // Ended: between double-ups. Choosing: waiting for a guess or back. Revealing: the card
    // is shown and the half-second pause runs. Result: the amount is settled and the card
    // stays up until the 4th cardTimer tick.
    enum class Phase { Ended, Choosing, Revealing, Result };

    static constexpr int PauseMs = 500;
    static constexpr int MaxGambles = 5;

    DoubleUpScreen(DoubleUpHost &host, StageView &view, const Artwork &art, SoundRequest *sound,
             RandomSource &random, const HighResCounter &counter, QObject *parent = nullptr);
    ~DoubleUpScreen() override;

    // The amount at stake, written by the main window before show().
    void setAmount(qint32 amount);
    qint32 amount() const { return m_amount; }
    // The amount as the screen shows it.
    QString amountBetText() const;

    // Puts the screen in the view and returns at once; the first call also loads the form.
    void show();
    bool isShown() const { return m_shown; }

    // Handlers, each wired to its button or timer. Each does nothing when its step is not
    // allowed in the current phase, so a late click or a stray timer tick cannot act twice.
    void guessSuit(int guess);   // 0 spade, 1 club, 2 heart, 3 diamond
    void guessColour(int guess); // 1 red, 0 black
    void pollPause();             // ends the pause once 500 ms have passed on the counter
    void cardTimerTick();
    void takeWin();               // back's click
    void suitColourFlashTick();
    void timerWinTick();
    void addToHistory(int card);

    Phase phase() const { return m_phase; }
    int fiveTimes() const { return m_fiveTimes; }
    int drawnCard() const { return m_drawnCard; }
    bool returnFlag() const { return m_returnFlag; }
    bool flashFlag() const { return m_flashFlag; }
    // Suit codes of the shown history pictures, Icons(0) first.
    QList<int> history() const { return m_history; }

    QGraphicsScene *scene() { return &m_scene; }
    // A control by its name ("amountBet", "red", "Icons(3)", ...); nullptr if there is none.
    QGraphicsObject *control(const QString &name) const;

    QTimer &suitColourFlash() { return m_suitColourFlash; }
    QTimer &timerWin() { return m_timerWin; }
    QTimer &cardTimer() { return m_cardTimer; }

private:
    void buildScene();
    TextLabel *addLabel(const QString &name, const QString &text, const QFont &font, qreal left,
                        qreal top, qreal width, qreal height, Qt::Alignment alignment);
    PictureButton *addButton(const QString &name, const QString &picture, qreal left, qreal top,
                             qreal width, qreal height);
    ImageItem *addImage(const QString &name, const QString &picture, qreal left, qreal top,
                        qreal width, qreal height);

    void startGamble(int guess, bool suitGuess);
    void finishPause();
    void settle(bool won, int factor);
    void disableChoices();
    void enableChoices();
    void showCard();
    void hideCard();
    void showPrize();
    void stopWinFlash();
    void writeAmount(qint32 amount);
    void redrawHistory();

    DoubleUpHost &m_host;
    StageView &m_view;
    const Artwork &m_art;
    SoundRequest *m_sound;
    RandomSource &m_random;
    const HighResCounter &m_counter;

    QGraphicsScene m_scene;
    TextLabel *m_amountBet = nullptr;
    TextLabel *m_prizeFlash = nullptr;
    TextLabel *m_redBlackTitle = nullptr;
    TextLabel *m_suitTitle = nullptr;
    TextLabel *m_youWin = nullptr;
    std::array<ImageItem *, 10> m_icons {};
    std::array<QPixmap, 4> m_suitPictures; // the history pictures, by suit code
    ImageItem *m_backCard = nullptr;
    std::array<ImageItem *, 4> m_faces {}; // by suit code
    std::array<PictureButton *, 6> m_choices {};
    PictureButton *m_back = nullptr;

    QTimer m_suitColourFlash;
    QTimer m_timerWin;
    QTimer m_cardTimer;
    QTimer m_pausePoll;
    std::optional<IntervalClock> m_pause;

    Phase m_phase = Phase::Ended;
    bool m_loaded = false;
    bool m_shown = false;
    qint32 m_amount = 0;
    qint32 m_coun = 0;
    qint32 m_fiveTimes = 0;
    bool m_flashFlag = false;
    bool m_returnFlag = false;
    qint32 m_winFlashCount = 0;
    int m_drawnCard = 0;
    int m_guess = 0;
    bool m_suitGuess = false;
    QList<int> m_history;
};
