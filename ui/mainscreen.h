// SPDX-License-Identifier: MIT
// The pictures of the main screen: the playing area, the reel window, buttons, labels and
// line markers. It shows the machine's state; the controller owns that state.
#pragma once

#include "ui/mainlayout.h"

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
    static constexpr QRgb BackColour = 0xff404040;
    static constexpr QRgb LabelColour = 0xffffff00;

    MainScreen(const Artwork &art, int screenWidth, int screenHeight);
    ~MainScreen();

    QGraphicsScene *scene() { return &m_scene; }
    const MainLayout &layout() const { return m_layout; }

    QGraphicsRectItem *playingArea = nullptr;
    ReelWindowItem *reelWindow = nullptr;
    ImageItem *dollarPlate = nullptr;
    std::array<PictureButton *, 6> betButtons {};
    std::array<PictureButton *, 6> lineButtons {};
    PictureButton *doubleUpButton = nullptr;
    PictureButton *autoPlayButton = nullptr;
    PictureButton *scoreCardButton = nullptr;
    PictureButton *quitButton = nullptr;
    QGraphicsRectItem *menuPanel = nullptr;
    PictureButton *menuButton = nullptr;
    std::array<ImageItem *, 21> linePlates {};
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
    TextLabel *notice = nullptr; // a short message that goes by itself

    // The hidden pictures the buttons and markers take turns to show.
    std::array<QPixmap, 6> betPictures;
    std::array<QPixmap, 6> betSelectedPictures;
    std::array<QPixmap, 6> linePictures;
    std::array<QPixmap, 6> lineSelectedPictures;
    QPixmap autoPlayPicture;
    QPixmap autoPlayStopPicture;
    std::array<QPixmap, 11> platePictures;
    std::array<QPixmap, 11> plateOffPictures;

private:
    // Names the controls for screen readers and sets their reading order (mainscreennames.cpp).
    void describe();
    TextLabel *label(const QRect &box, const QString &text, double points, Qt::Alignment align, bool autoSize);

    QGraphicsScene m_scene;
    MainLayout m_layout;
};
