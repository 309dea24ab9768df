// SPDX-License-Identifier: MIT
// The strokes of winning pay lines over the reels: drawn at the end of a game, drawn again
// after every repaint, painted out when the next game starts.
#pragma once

#include <QLineF>
#include <QRect>
#include <QRgb>

#include <array>
#include <functional>

class QImage;

class WinLineStrokes
{
public:
    static constexpr int PenWidth = 7;
    static constexpr QRgb BackColour = 0xff404040;

    // changed is told which part of the target a stroke touched, so the screen can update it.
    WinLineStrokes(QImage &target, std::function<void(const QRect &)> changed = {});
    // Told of each stroke painted out, which stays on the reels until they move.
    void setErasedHandler(std::function<void(qint16 line)> erased) { m_erased = std::move(erased); }

    void drawWinLine(qint16 line);
    void eraseWinLine(qint16 line);
    void eraseAllWinLines();
    void redrawWinLines();
    // As a Windows colour value: red in the low byte, then green, then blue.
    static quint32 winLineColour(qint16 line);
    static QRgb toRgb(quint32 windowsColour);

    bool isShown(qint16 line) const { return line >= 1 && line <= 10 && m_shown[line]; }
    static QLineF shape(qint16 line);

private:
    void stroke(qint16 line, QRgb colour);

    QImage &m_target;
    std::function<void(const QRect &)> m_changed;
    std::function<void(qint16)> m_erased;
    std::array<bool, 11> m_shown {};
};
