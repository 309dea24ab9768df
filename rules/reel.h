// SPDX-License-Identifier: MIT
// One reel: its strip of up to twenty symbols, the spin one strip per frame, and its drawing.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class RandomSource;
class SoundRequest;

struct ReelSymbol
{
    qint16 symbol = 0;
    QImage picture;             // the reel's own copy of the symbol picture; null until added
    std::array<QRect, 5> stripRects {}; // strips 1..4
};

// One strip row of a reel's window as last drawn there: the stop whose picture it came from
// and which of that picture's four strips. Position 0: nothing has been drawn there yet.
struct WindowStrip
{
    qint16 position = 0;
    qint16 strip = 0;
    friend bool operator==(const WindowStrip &, const WindowStrip &) = default;
};

class Reel
{
public:
    static constexpr int Capacity = 20;
    static constexpr int WindowStrips = 12;
    static inline const QString StopSound = QStringLiteral("FW-QuietClonk.wav");

    // rowOrderMode is the game's shared mode, read at every final-phase step and repaint.
    Reel(RandomSource &random, SoundRequest *sound, const qint16 &rowOrderMode);

    void setLeft(qint32 left) { m_left = left; }
    void setTop(qint32 top) { m_top = top; }
    void setSymbolsToAnimate(qint16 n) { m_symbolsToAnimate = n; }
    void setStartSymbol(qint16 position);

    qint16 result(qint16 offset) const;
    void addSymbol(qint16 Index, const QImage &pic);
    bool animate(QImage &f);
    static qint16 endMod(qint16 symbolstoGo, qint16 RanSeed);
    void repaint(QImage &target);

    // The text shown before the program ends on a bad result offset.
    static QString offsetOutOfRangeMessage(qint16 offset);
    // Called with that text; it must not return. The default prints it and exits.
    using FatalHandler = std::function<void(const QString &)>;
    static void setFatalHandler(FatalHandler handler);

    qint32 left() const { return m_left; }
    qint32 top() const { return m_top; }
    qint16 symbolCount() const { return m_symbolCount; }
    qint16 currentSymbol() const { return m_currentSymbol; }
    qint16 currentStrip() const { return m_currentStrip; }
    qint16 symbolsToAnimate() const { return m_symbolsToAnimate; }
    qint16 blurSymbol() const { return m_blurSymbol; }
    qint16 lastSymbol() const { return m_lastSymbol; }
    qint16 lastStrip() const { return m_lastStrip; }
    qint16 symbolAt(qint16 position) const { return m_symbols[position].symbol; }
    const ReelSymbol &stop(qint16 position) const { return m_symbols[position]; }
    // The reel's window on the target surface.
    QRect windowRect() const;
    // What the window shows, top row first, kept beside the block copies so the screen can
    // draw the same strips at any size.
    const std::array<WindowStrip, WindowStrips> &windowStrips() const { return m_window; }
    // Steps that have scrolled the window, counted from the reel's making.
    quint32 scrollCount() const { return m_scrollCount; }

private:
    void animateStep(QImage &f);
    void nextStripDown(qint16 &p, qint16 &k) const;
    void drawStrip(qint16 p, qint16 k, QImage &target, int y);
    qint16 wrap(int position) const;
    qint16 drawPosition();

    RandomSource &m_random;
    SoundRequest *m_sound;
    const qint16 &m_rowOrderMode;

    qint32 m_left = 0;
    qint32 m_top = 0;
    std::array<ReelSymbol, Capacity + 1> m_symbols {}; // 1..20
    qint16 m_currentSymbol = 1;
    qint16 m_currentStrip = 4;
    qint16 m_symbolCount = 0;
    qint16 m_symbolsToAnimate = 0;
    bool m_stopSoundPlayed = false;
    qint16 m_blurSymbol = 1;
    qint16 m_lastStrip = 0;
    qint16 m_lastSymbol = 0;
    std::array<WindowStrip, WindowStrips> m_window {};
    quint32 m_scrollCount = 0;
};
