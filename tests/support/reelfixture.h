// SPDX-License-Identifier: MIT
// Reels with plain test pictures, and the reel window as the logical picture that scrolls in
// place by block copies: the reference the screen is held to.
#pragma once

#include "rules/gametables.h"
#include "rules/soundrequest.h"
#include "support/blockcopy.h"
#include "ui/screens/reelspin.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/winlinestrokes.h"
#include "ui/stage/palette.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <functional>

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

// Reel 1..5's picture of a symbol, by the backdrop set the reel shows (gold, split, silver).
using ReelPictures = std::function<QImage(int reel, int symbol)>;

inline ReelPictures testPictures()
{
    return [](int reel, int symbol) { return testPicture(symbol, reel <= 2 ? 0 : reel == 3 ? 1 : 2); };
}

inline QImage blankTarget()
{
    QImage target(ReelWindowItem::LogicalSize, QImage::Format_RGB32);
    target.fill(Palette::Background);
    return target;
}

// The reel window as a logical 728 x 384 picture that each step scrolls in place, one strip
// row down, with the row that came in copied on top: the way the reels were first drawn.
class ReelReference
{
public:
    explicit ReelReference(ReelPictures pictures)
        : m_pictures(std::move(pictures))
    {
    }

    QImage image = blankTarget();

    // Scrolls reel k's column one strip row down for every step it has scrolled since the
    // last look, and copies the rows that came in on top.
    void follow(const ReelSpin &reels, int k)
    {
        quint32 &seen = m_seen[std::size_t(k - 1)];
        const int n = int(std::min<quint32>(reels.scrollCount(k) - seen, ReelSpin::WindowStrips));
        seen = reels.scrollCount(k);
        if (n == 0)
            return;
        const QRect column = ReelWindowItem::column(k);
        const int h = ReelWindowItem::StripHeight;
        blockCopy(image, column.left(), column.top() + n * h, image,
                  QRect(column.left(), column.top(), column.width(), (ReelSpin::WindowStrips - n) * h));
        for (int row = 0; row < n; ++row)
            drawRow(reels, k, row);
    }

    void follow(const ReelSpin &reels)
    {
        for (int k = 1; k <= GameTables::ReelCount; ++k)
            follow(reels, k);
    }

    // Draws every strip row of reel k's window afresh.
    void repaint(const ReelSpin &reels, int k)
    {
        m_seen[std::size_t(k - 1)] = reels.scrollCount(k);
        for (int row = 0; row < ReelSpin::WindowStrips; ++row)
            drawRow(reels, k, row);
    }

    void repaint(const ReelSpin &reels)
    {
        for (int k = 1; k <= GameTables::ReelCount; ++k)
            repaint(reels, k);
    }

    void stroke(int line, QRgb colour)
    {
        QPainter painter(&image);
        painter.setPen(QPen(QColor::fromRgb(colour), WinLineStrokes::PenWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(WinLineStrokes::shape(line));
    }

private:
    void drawRow(const ReelSpin &reels, int k, int row)
    {
        const WindowStrip &s = reels.windowStrips(k)[std::size_t(row)];
        if (s.position == 0)
            return;
        const QRect column = ReelWindowItem::column(k);
        const int h = ReelWindowItem::StripHeight;
        const QImage picture = m_pictures(k, ReelSpin::symbolAt(k, s.position));
        blockCopy(image, column.left(), column.top() + row * h, picture,
                  QRect(0, (s.strip - 1) * h, column.width(), h));
    }

    ReelPictures m_pictures;
    std::array<quint32, GameTables::ReelCount> m_seen {};
};
