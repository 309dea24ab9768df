// SPDX-License-Identifier: MIT
#include "cycle/gamerecall.h"

#include "accounting/machinestore.h"
#include "cycle/gamecontroller.h"
#include "presentation/artwork.h"
#include "presentation/winlinestrokes.h"
#include "rules/randomsource.h"
#include "rules/reels.h"
#include "rules/reelstrips.h"

namespace GameRecall {

// Rebuilds the picture of a recorded game on a fresh set of reels. Each reel starts at its
// recorded stop, is run to rest, and is painted into a new image, with the winning lines drawn on
// top.
QImage reelWindow(const Artwork &art, const GameRecord &record)
{
    // The blur pictures drawn on the way are never shown; only where the reels rest counts,
    // and that follows from the start stops alone.
    ScriptedRandom random {{}, 0.5};
    const qint16 rowOrderMode = 1;
    Reels reels(random, nullptr, rowOrderMode);
    ReelStrips::SymbolPictures pictures;
    for (int symbol = 0; symbol < 7; ++symbol) {
        pictures.gold[symbol] = art.symbol(symbol, Artwork::Backdrop::Gold);
        pictures.split[symbol] = art.symbol(symbol, Artwork::Backdrop::Split);
        pictures.silver[symbol] = art.symbol(symbol, Artwork::Backdrop::Silver);
    }
    ReelStrips::fillReels(reels, pictures);
    QImage undrawn;
    // Reels and SpinLengths count from 1, the recorded stops from 0: reel 1 takes stops[0] and 18
    // symbols, reel 5 takes stops[4] and 50.
    for (int k = 1; k <= 5; ++k) {
        reels(k).setStartSymbol(record.stops[k - 1]);
        reels(k).setSymbolsToAnimate(GameController::SpinLengths[k]);
        while (reels(k).animate(undrawn)) {
        }
    }
    QImage window(728, 384, QImage::Format_RGB32);
    window.fill(WinLineStrokes::BackColour);
    for (int k = 1; k <= 5; ++k)
        reels(k).repaint(window);
    // The strokes come after every reel is painted, or the symbols would cover them.
    WinLineStrokes strokes(window);
    // The limit of 10 bounds the index into lineWins even if the record holds a larger count.
    for (qint16 line = 1; line <= record.lines && line <= 10; ++line)
        if (record.lineWins[line - 1] > 0)
            strokes.drawWinLine(line);
    return window;
}

} // namespace GameRecall
