// SPDX-License-Identifier: MIT
// Reels with plain test pictures, and ways to stop them on chosen symbols.
#pragma once

#include "rules/reelstrips.h"
#include "rules/reels.h"
#include "rules/reel.h"
#include "rules/soundrequest.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <array>

struct SoundLog final : SoundRequest
{
    QStringList played;
    void playSound(const QString &fileName, bool defaultAlert) override
    {
        played << fileName + (defaultAlert ? QStringLiteral("+alert") : QString());
    }
};

// A 128 x 128 picture that differs in every strip and for every (symbol, set) pair, so a
// pixel comparison tells any two strips apart.
inline QImage testPicture(int symbol, int set = 0)
{
    QImage img(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            img.setPixel(x, y, qRgb((symbol * 37 + set * 90) & 0xff, y * 2, (x + symbol * 11) & 0xff));
    return img;
}

inline ReelStrips::SymbolPictures testPictures()
{
    ReelStrips::SymbolPictures p;
    for (int s = 0; s < 7; ++s) {
        p.gold[s] = testPicture(s, 0);
        p.split[s] = testPicture(s, 1);
        p.silver[s] = testPicture(s, 2);
    }
    return p;
}

inline QImage blankTarget()
{
    QImage target(728, 384, QImage::Format_RGB32);
    target.fill(QColor(64, 64, 64));
    return target;
}

// Spins one reel from start for n symbols; returns the number of Animate calls it took.
inline int spin(Reel &reel, QImage &target, qint16 start, qint16 n)
{
    reel.setStartSymbol(start);
    reel.setSymbolsToAnimate(n);
    int calls = 0;
    while (reel.animate(target))
        ++calls;
    return calls + 1;
}
