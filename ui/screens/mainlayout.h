// SPDX-License-Identifier: MIT
// Where the parts of the main screen stand, computed from the screen size.
#pragma once

#include "ui/screens/numbered.h"

#include <QRect>

struct MainLayout
{
    QRect playingArea;              // on the screen
    QRect reelWindow;               // inside playingArea
    Numbered<QRect, 5> betButtons;  // inside playingArea
    Numbered<QRect, 5> lineButtons; // inside playingArea
    QRect doubleUpButton;           // inside playingArea
    QRect autoPlayButton;           // on the screen
    QRect scoreCardButton;          // on the screen
    QRect quitButton;               // on the screen

    // The playing area is centred on the screen, the reel window in the playing area, and the
    // right-hand column keeps to the screen's right edge whatever the screen's size.
    static MainLayout compute(int screenWidth, int screenHeight);
};

// The fixed places of the other controls inside playingArea.
namespace FixedPlaces {
inline constexpr QRect dollarPlate {0, 0, 150, 50};
inline constexpr QRect stakeValue {256, 16, 15, 29};
inline constexpr QRect stakeTitle {278, 16, 65, 24};
inline constexpr QRect winValue {256, 48, 15, 29};
inline constexpr QRect winTitle {278, 48, 65, 24};
inline constexpr QRect balanceTitle {436, 10, 64, 24};
inline constexpr QRect balanceValue {523, 10, 12, 24};
inline constexpr QRect returnTitle {436, 35, 63, 24};
inline constexpr QRect returnValue {523, 35, 12, 24};
inline constexpr QRect percentTitle {436, 59, 73, 24};
inline constexpr QRect percentValue {523, 59, 62, 24};
inline constexpr QRect percentSign {600, 59, 17, 24};
inline constexpr QRect menuPanel {726, 40, 75, 65};
// The session's time and net result, small, under the dollar plate: the time above the net,
// so the widest of each stays clear of a Won figure of eight digits.
inline constexpr QRect sessionLine {6, 50, 112, 28};
// A short message above the reels, below the Percent row.
inline constexpr int noticeHeight = 24;
inline constexpr QRect menuButton {0, 43, 73, 19}; // inside menuPanel
} // namespace FixedPlaces
