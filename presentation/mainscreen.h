// SPDX-License-Identifier: MIT
// The pictures of the main screen: the playing area, the reel window, buttons, labels and
// line markers. It shows the machine's state; the controller owns that state.
#pragma once

#include "presentation/mainlayout.h"

#include <QGraphicsScene>

#include <array>

class Artwork;
class ImageItem;
class PictureButton;
class QGraphicsRectItem;
class TargetItem;
class TextLabel;

class MainScreen
{
public:
    static constexpr QRgb BackColour = 0xff404040;
    static constexpr QRgb LabelColour = 0xffffff00;

    MainScreen(const Artwork &art, int ScreenWidth, int ScreenHeight);
    ~MainScreen();

    QGraphicsScene *scene() { return &m_scene; }
    const MainLayout &layout() const { return m_layout; }

    QGraphicsRectItem *GameContainer = nullptr;
    TargetItem *Target = nullptr;
    ImageItem *Picture1 = nullptr;
    std::array<PictureButton *, 6> cmdBet {};
    std::array<PictureButton *, 6> cmdPlayLines {};
    PictureButton *cmdDoubleUp = nullptr;
    PictureButton *AutoPlay = nullptr;
    PictureButton *cmdScoreCard = nullptr;
    PictureButton *QuitCommand = nullptr;
    QGraphicsRectItem *picContainer = nullptr;
    PictureButton *Command2 = nullptr;
    std::array<ImageItem *, 21> imgPay {};
    TextLabel *lblBetValue = nullptr;
    TextLabel *lblBet = nullptr;
    TextLabel *lblWonValue = nullptr;
    TextLabel *lblWon = nullptr;
    TextLabel *Label5 = nullptr;
    TextLabel *played = nullptr;
    TextLabel *Label8 = nullptr;
    TextLabel *scored = nullptr;
    TextLabel *Label9 = nullptr;
    TextLabel *percent = nullptr;
    TextLabel *Label1 = nullptr;

    // The hidden pictures the buttons and markers take turns to show.
    std::array<QPixmap, 6> imgBet;
    std::array<QPixmap, 6> imgBetSel;
    std::array<QPixmap, 6> imgLines;
    std::array<QPixmap, 6> imgLinesSel;
    QPixmap imgAutoPlay;
    QPixmap imgAutoPlayStop;
    std::array<QPixmap, 11> imgPayEnabled;
    std::array<QPixmap, 11> imgPayDisabled;

private:
    TextLabel *label(const QRect &box, const QString &text, double points, Qt::Alignment align, bool autoSize);

    QGraphicsScene m_scene;
    MainLayout m_layout;
};
