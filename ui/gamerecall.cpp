// SPDX-License-Identifier: MIT
#include "ui/gamerecall.h"

#include "machine/machinestore.h"
#include "rules/gametables.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"
#include "rules/reels.h"
#include "rules/reelstrips.h"
#include "ui/artwork.h"
#include "ui/reelwindowitem.h"
#include "ui/winlinestrokes.h"

namespace GameRecall {

QImage reelWindow(const Artwork &art, const GameRecord &record)
{
    // Only where the reels rest counts, and that follows from the start stops alone: each
    // reel's window is put where a spin from its start stop leaves it.
    ScriptedRandom random {{}, 0.5};
    Reels reels(random, nullptr);
    ReelStrips::fillReels(reels);
    for (int k = 1; k <= GameTables::ReelCount; ++k) {
        const int spin = GameTables::SpinLengths[std::size_t(k - 1)];
        reels(k).restAt(int(ReelOutcome::restStop(record.stops[std::size_t(k - 1)], spin)));
    }
    WinLineStrokes strokes;
    for (int line = 1; line <= record.lines && line <= 10; ++line)
        if (record.lineWins[std::size_t(line - 1)] > 0)
            strokes.drawWinLine(line);
    ReelWindowItem window;
    window.setReels(&reels, [&art](int reel, int symbol, const QSize &size) {
        return art.symbol(symbol, Artwork::reelBackdrop(reel), size);
    });
    window.setWinLines(&strokes);
    return window.rendition(1.0);
}

} // namespace GameRecall
