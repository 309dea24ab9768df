// SPDX-License-Identifier: MIT
// The double-up screen: shows the gamble played on DoubleUpGamble. It forwards the player's
// choices to the gamble and presents each settled guess as the gamble's steps come: the card,
// then after the gamble's pause the amount, the sound, the history row and the flashes, and
// the card turned back when the gamble waits for the next choice.
#pragma once

#include "machine/doubleupgamble.h"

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
    // The screen shows `gamble` and passes the player's choices to `choices`.
    DoubleUpScreen(const DoubleUpGamble &gamble, DoubleUpChoices &choices, StageView &view, const Artwork &art,
                   SoundRequest *sound, QObject *parent = nullptr);
    ~DoubleUpScreen() override;

    const DoubleUpGamble &gamble() const { return m_gamble; }

    // The amount as the screen shows it: a guess's outcome appears once its card has been up
    // for the pause.
    qint32 amount() const { return m_gamble.shownAmount(); }
    QString amountBetText() const;

    // Puts the screen in the view and returns at once; the first call also starts the prize
    // flash. A new double-up shows the gamble's amount.
    void show();
    bool isShown() const { return m_shown; }

    // The player's choices, passed to the gamble, which refuses them while a card is up, so
    // a late click cannot guess or take twice.
    void guessSuit(int suit);     // 0 spade, 1 club, 2 heart, 3 diamond
    void guessColour(int colour); // 1 red, 0 black
    void takeWin();               // back's click

    // Why guesses are refused while the stored files cannot be written; empty hides it.
    void setStoreProblem(const QString &text);

    // The flashes' timer handlers; each does nothing when its flash is not running.
    void suitColourFlashTick();
    void winFlashTick();
    void showCardsDrawn();

    bool flashFlag() const { return m_flashFlag; }
    // Suit codes of the shown history pictures, previousCard0 first.
    QList<int> history() const { return m_history; }

    QGraphicsScene *scene() { return &m_scene; }
    // A control by its name ("amountBet", "red", "previousCard3", ...); nullptr if there is none.
    QGraphicsObject *control(const QString &name) const;

    QTimer &suitColourFlash() { return m_suitColourFlash; }
    QTimer &winFlash() { return m_winFlash; }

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
    void showOutcome();
    void turnCardBack();
    void disableChoices();
    void enableChoices();
    void showCard(int card);
    void hideCard();
    void showPrize();
    void stopWinFlash();
    void writeAmount(qint32 amount);
    void redrawHistory();

    const DoubleUpGamble &m_gamble;
    DoubleUpChoices &m_chooser; // where the player's choices go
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

    bool m_loaded = false;
    bool m_shown = false;
    bool m_flashFlag = false;
    qint32 m_winFlashCount = 0;
    QList<int> m_history;
};
