// SPDX-License-Identifier: MIT
// Which winning pay lines are drawn over the reels: drawn at the end of a game, painted out
// when the next game starts. The reel window paints them; this only keeps which are up.
#pragma once

#include <QLineF>
#include <QRect>
#include <QRgb>

#include <array>
#include <functional>

class WinLineStrokes
{
public:
    static constexpr int PenWidth = 7;

    // changed is told which part of the reel window a stroke touches, so it can be drawn again.
    explicit WinLineStrokes(std::function<void(const QRect &)> changed = {});
    // Told of each stroke painted out, which stays on the reels until they move.
    void setErasedHandler(std::function<void(int line)> erased) { m_erased = std::move(erased); }

    void drawWinLine(int line);
    void eraseWinLine(int line);
    void eraseAllWinLines();

    // Green, and blue for line 8 like its marker.
    static QRgb colour(int line);

    bool isShown(int line) const { return line >= 1 && line <= 10 && m_shown[std::size_t(line - 1)]; }
    static QLineF shape(int line);
    // The part of the reel window a line's stroke covers.
    static QRect area(int line);

private:
    std::function<void(const QRect &)> m_changed;
    std::function<void(int)> m_erased;
    std::array<bool, 10> m_shown {};
};
