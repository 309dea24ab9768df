// SPDX-License-Identifier: MIT
// The reel window of a past game, drawn by the same reels the game spins.
#pragma once

#include <QImage>

class Artwork;
struct GameRecord;

namespace GameRecall {

// The 728 x 384 reel window at rest after the game's spin from its start stops, with its
// winning played lines drawn over it.
QImage reelWindow(const Artwork &art, const GameRecord &record);

} // namespace GameRecall
