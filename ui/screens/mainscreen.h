// SPDX-License-Identifier: MIT
// The pictures of the main screen: the playing area, the reel window, buttons, labels and
// line markers. It holds no state of its own: the presenter draws the session's on it.
#pragma once

#include "ui/screens/mainlayout.h"
#include "ui/screens/numbered.h"

#include <QGraphicsScene>

#include <array>

class Artwork;
class ImageItem;
class PictureButton;
class QGraphicsRectItem;
class ReelWindowItem;
class TextLabel;

class MainScreen
{
public:
    MainScreen(const Artwork &art, int screenWidth, int screenHeight);
    ~MainScreen();

    QGraphicsScene *scene() { return &m_scene; }
    const MainLayout &layout() const { return m_layout; }

    QGraphicsRectItem *playingArea = nullptr;
    ReelWindowItem *reelWindow = nullptr;
    ImageItem *dollarPlate = nullptr;
    Numbered<PictureButton *, 5> betButtons;
    Numbered<PictureButton *, 5> lineButtons;
    PictureButton *doubleUpButton = nullptr;
    PictureButton *autoPlayButton = nullptr;
    PictureButton *scoreCardButton = nullptr;
    PictureButton *quitButton = nullptr;
    QGraphicsRectItem *menuPanel = nullptr;
    PictureButton *menuButton = nullptr;
    Numbered<ImageItem *, 20> linePlates; // by plate place: a pay line's marker slot + 1
    TextLabel *stakeValue = nullptr;
    TextLabel *stakeTitle = nullptr;
    TextLabel *winValue = nullptr;
    TextLabel *winTitle = nullptr;
    TextLabel *balanceTitle = nullptr;
    TextLabel *balanceValue = nullptr;
    TextLabel *returnTitle = nullptr;
    TextLabel *returnValue = nullptr;
    TextLabel *percentTitle = nullptr;
    TextLabel *percentValue = nullptr;
    TextLabel *percentSign = nullptr;
    TextLabel *notice = nullptr;      // a short message that goes by itself
    TextLabel *sessionLine = nullptr; // the session's time and net result

    // The hidden pictures the buttons and markers take turns to show.
    Numbered<QPixmap, 5> betPictures;
    Numbered<QPixmap, 5> betSelectedPictures;
    Numbered<QPixmap, 5> linePictures;
    Numbered<QPixmap, 5> lineSelectedPictures;
    QPixmap autoPlayPicture;
    QPixmap autoPlayStopPicture;
    Numbered<QPixmap, 10> platePictures;    // by line
    Numbered<QPixmap, 10> plateOffPictures; // by line

private:
    // Names the controls for screen readers and sets their reading order (mainscreennames.cpp).
    void describe();
    TextLabel *label(const QRect &box, const QString &text, double points, Qt::Alignment align, bool autoSize);

    QGraphicsScene m_scene;
    MainLayout m_layout;
};
