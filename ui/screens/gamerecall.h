// SPDX-License-Identifier: MIT
// The reel window of a past game, drawn from its record by the same reels the game spins.
#pragma once

#include "ui/screens/reelwindowitem.h"

#include <QImage>

class Artwork;
struct GameRecord;

namespace GameRecall {

// The symbol pictures the reels are drawn from, at the screen's pixels. The centre reel's are
// not a set of their own: its split backdrop is the gold pictures' left half beside the
// silver ones' right half.
ReelWindowItem::SymbolSource symbolSource(const Artwork &art);

// The 728 x 384 reel window at rest after the game's spin from its start stops, with its
// winning played lines drawn over it, at `ratio` pixels to a logical one.
QImage reelWindow(const Artwork &art, const GameRecord &record, qreal ratio = 1.0);

} // namespace GameRecall
