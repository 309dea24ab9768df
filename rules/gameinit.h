// SPDX-License-Identifier: MIT
// The reel strips and the building of the five reels at start-up.
#pragma once

#include <QImage>

#include <array>
#include <functional>

class ReelSet;

namespace GameInit {

// Symbol of each reel (1..5) at each stop (1..20); index 0 unused.
extern const std::array<std::array<qint16, 21>, 6> ReelStrips;

// Left of each reel (1..5) inside Target.
constexpr std::array<qint32, 6> ReelLeft = {0, 0, 150, 300, 450, 600};

// The three picture sets: gold for reels 1 and 2, split for reel 3, silver for reels 4 and 5.
struct SymbolPictures
{
    std::array<QImage, 7> picSymbol;
    std::array<QImage, 7> picSymbol2;
    std::array<QImage, 7> picSymbol3;
};

// Fills every reel with its twenty stops and places it; yield runs after each added symbol
// so that the window stays responsive while the pictures are copied.
void InitReels(ReelSet &reels, const SymbolPictures &pictures, const std::function<void()> &yield = {});

} // namespace GameInit
