// SPDX-License-Identifier: MIT
// The reel strips and the building of the five reels at start-up.
#pragma once

#include <QImage>

#include <array>
#include <functional>

class Reels;

namespace ReelStrips {

// Symbol of each reel (1..5) at each stop (1..20); index 0 unused.
extern const std::array<std::array<qint16, 21>, 6> strips;

// Left of each reel (1..5) inside reelWindow.
constexpr std::array<qint32, 6> ReelLeft = {0, 0, 150, 300, 450, 600};

// The three picture sets: gold for reels 1 and 2, split for reel 3, silver for reels 4 and 5.
struct SymbolPictures
{
    std::array<QImage, 7> gold;
    std::array<QImage, 7> split;
    std::array<QImage, 7> silver;
};

// Fills every reel with its twenty stops and places it; yield runs after each added symbol
// so that the window stays responsive while the pictures are copied.
void fillReels(Reels &reels, const SymbolPictures &pictures, const std::function<void()> &yield = {});

} // namespace ReelStrips
