// SPDX-License-Identifier: MIT
#include "rules/reelstrips.h"

#include "rules/reels.h"

namespace ReelStrips {

const std::array<std::array<qint16, 21>, 6> strips = {{
    {},
    {0, 6, 5, 1, 6, 4, 0, 5, 3, 6, 2, 6, 5, 0, 5, 6, 1, 6, 4, 6, 0},
    {0, 3, 4, 0, 5, 3, 4, 1, 4, 3, 4, 2, 6, 3, 4, 0, 4, 3, 4, 1, 4},
    {0, 5, 3, 6, 0, 6, 3, 5, 3, 6, 1, 5, 6, 3, 5, 6, 2, 6, 3, 5, 6},
    {0, 3, 4, 0, 5, 3, 4, 1, 4, 3, 4, 2, 6, 3, 4, 0, 4, 3, 4, 1, 4},
    {0, 6, 5, 1, 6, 4, 0, 5, 3, 6, 2, 6, 5, 0, 5, 6, 1, 6, 4, 6, 0},
}};

void fillReels(Reels &reels, const SymbolPictures &pictures, const std::function<void()> &yield)
{
    auto fill = [&](int reel, const std::array<QImage, 7> &set) {
        for (int stop = 1; stop <= 20; ++stop) {
            const qint16 s = strips[reel][stop];
            reels(reel).addSymbol(s, set[s]);
            if (yield)
                yield();
        }
    };
    fill(1, pictures.gold);
    fill(2, pictures.gold);
    fill(3, pictures.split);
    fill(4, pictures.silver);
    fill(5, pictures.silver);
    for (int reel = 1; reel <= 5; ++reel) {
        reels(reel).setTop(0);
        reels(reel).setLeft(ReelLeft[reel]);
    }
}

} // namespace ReelStrips
