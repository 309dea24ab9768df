// SPDX-License-Identifier: MIT
#include "ui/screens/gamerecall.h"

#include "machine/gamerecord.h"
#include "ui/art/artwork.h"
#include "ui/screens/reelspin.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/winlinestrokes.h"

namespace GameRecall {

// Rebuilds the reel window of a finished game as an image. symbolSource() supplies the pictures
// for each reel, and reelWindow() sets the reels to the record's stops, adds the strokes of the
// winning lines and renders the result. The function symbolSource() returns keeps a pointer to the
// artwork, which must therefore outlive it.
ReelWindowItem::SymbolSource symbolSource(const Artwork &art)
{
    const Artwork *pictures = &art;
    return [pictures](int reel, int symbol, const QSize &size) -> ReelWindowItem::SymbolPicture {
        const Artwork::Backdrop backdrop = Artwork::reelBackdrop(reel);
        if (backdrop != Artwork::Backdrop::Split)
            return pictures->trimmedSymbol(symbol, backdrop, size);
        return {pictures->trimmedSymbol(symbol, Artwork::Backdrop::Gold, size),
                pictures->trimmedSymbol(symbol, Artwork::Backdrop::Silver, size), Artwork::splitColumn(size.width())};
    };
}

QImage reelWindow(const Artwork &art, const GameRecord &record, qreal ratio)
{
    // Where the reels rest follows from the start stops alone: the record's.
    ReelSpin reels(0);
    reels.restAt(record.stops);
    WinLineStrokes strokes;
    for (int line = 1; line <= record.lines && line <= 10; ++line)
        if (record.lineWins[std::size_t(line - 1)] > 0)
            strokes.drawWinLine(line);
    // Declared after the reels and strokes it points to, so it is destroyed before them.
    ReelWindowItem window;
    window.setReels(&reels, symbolSource(art));
    window.setWinLines(&strokes);
    return window.rendition(ratio);
}

} // namespace GameRecall
