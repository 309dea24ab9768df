// SPDX-License-Identifier: MIT
#include "ui/screens/mainlayout.h"

#include <cmath>

namespace {
// Int of the game's layout rules: the next lower whole number.
int Int(double v)
{
    // A plain cast would round towards zero: on a screen 799 wide the playing area's left is -0.5,
    // which becomes -1 here and not 0.
    return int(std::floor(v));
}
} // namespace

MainLayout MainLayout::compute(int screenWidth, int screenHeight)
{
    MainLayout l;
    const int containerWidth = 800;
    const int containerHeight = 600;
    const int targetWidth = 728;
    const int targetHeight = 384;
    for (int i = 1; i <= 5; ++i) {
        // Five buttons of 80 with gaps of 20 take 480, so they start at 160, 260, 360, 460 and 560
        // and leave 160 free on both sides.
        const int left = (containerWidth - 480) / 2 + 100 * (i - 1);
        l.betButtons[i] = QRect(left, 548, 80, 53);
        l.lineButtons[i] = QRect(left, 493, 80, 55);
    }
    l.playingArea = QRect(Int(screenWidth / 2.0 - containerWidth / 2.0),
                          Int(screenHeight / 2.0 - containerHeight / 2.0), containerWidth, containerHeight);
    l.reelWindow = QRect(Int(containerWidth / 2.0 - targetWidth / 2.0), Int(containerHeight / 2.0 - targetHeight / 2.0),
                         targetWidth, targetHeight);
    l.autoPlayButton = QRect(screenWidth - 82, 0, 80, 33);
    // The scorecard button ends where QUIT begins, 30 above the screen's bottom, and both keep 2
    // pixels from the right edge.
    l.scoreCardButton = QRect(screenWidth - 82, screenHeight - 58, 80, 28);
    l.quitButton = QRect(screenWidth - 82, screenHeight - 30, 80, 28);
    l.doubleUpButton = QRect(35, 510, 100, 72);
    return l;
}
