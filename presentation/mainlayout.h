// SPDX-License-Identifier: MIT
// Where the parts of the main screen stand, computed from the screen size.
#pragma once

#include <QRect>

#include <array>

struct MainLayout
{
    QRect GameContainer;               // on the screen
    QRect Target;                      // inside GameContainer
    std::array<QRect, 6> cmdBet;       // 1..5, inside GameContainer
    std::array<QRect, 6> cmdPlayLines; // 1..5, inside GameContainer
    QRect cmdDoubleUp;                 // inside GameContainer
    QRect AutoPlay;                    // on the screen
    QRect cmdScoreCard;                // on the screen
    QRect QuitCommand;                 // on the screen

    // The playing area is centred on the screen, the reel window in the playing area, and the
    // right-hand column keeps to the screen's right edge whatever the screen's size.
    static MainLayout compute(int ScreenWidth, int ScreenHeight);
};

// The fixed places of the other controls inside GameContainer.
namespace FixedPlaces {
inline constexpr QRect Picture1 {0, 0, 150, 50};
inline constexpr QRect lblBetValue {256, 16, 15, 29};
inline constexpr QRect lblBet {278, 16, 65, 24};
inline constexpr QRect lblWonValue {256, 48, 15, 29};
inline constexpr QRect lblWon {278, 48, 65, 24};
inline constexpr QRect Label5 {436, 10, 64, 24};
inline constexpr QRect played {523, 10, 12, 24};
inline constexpr QRect Label8 {436, 35, 63, 24};
inline constexpr QRect scored {523, 35, 12, 24};
inline constexpr QRect Label9 {436, 59, 73, 24};
inline constexpr QRect percent {523, 59, 62, 24};
inline constexpr QRect Label1 {600, 59, 17, 24};
inline constexpr QRect picContainer {726, 40, 75, 65};
inline constexpr QRect Command2 {0, 43, 73, 19}; // inside picContainer
} // namespace FixedPlaces
