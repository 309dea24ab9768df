// SPDX-License-Identifier: MIT
// One reel: its strip of up to twenty symbols and its spin, one strip row per step. A symbol
// is four strip rows tall and the window shows twelve; the screen draws what windowStrips()
// says, so the reel itself holds no pixels.
#pragma once

#include <QString>

#include <array>
#include <functional>

class RandomSource;
class SoundRequest;

// One strip row of a reel's window: the stop whose picture it comes from and which of that
// picture's four strip rows (1 top .. 4 bottom). Stop 0: nothing has been shown there yet.
struct WindowStrip
{
    int position = 0;
    int strip = 0;
    friend bool operator==(const WindowStrip &, const WindowStrip &) = default;
};

class Reel
{
public:
    static constexpr int Capacity = 20;
    static constexpr int StripsPerSymbol = 4;
    static constexpr int WindowStrips = 12;
    static inline const QString StopSound = QStringLiteral("FW-QuietClonk.wav");

    Reel(RandomSource &random, SoundRequest *sound);

    void addSymbol(int symbol);
    // The next spin starts at this stop (1..20) and turns past this many symbols.
    void setStartSymbol(int stop);
    void setSymbolsToAnimate(int n) { m_symbolsToAnimate = n; }

    // One step of the spin: the window scrolls down one strip row and a new one comes in on
    // top; blurred symbols while the reel runs fast, the strip's own in its last three
    // symbols. False once the reel rests; the first step at rest plays the stop sound.
    bool step();
    // Sets the window from where the reel last rested (a random stop before the first spin).
    void restoreWindow();
    // Puts the reel at rest as a spin that ends at restStop leaves it.
    void restAt(int restStop);

    // The symbol in row 1 (top) .. 3 of the window at rest; any other row ends the program.
    int result(int row) const;

    // The text shown before the program ends on a bad row.
    static QString offsetOutOfRangeMessage(int offset);
    // Called with that text; it must not return. The default prints it and exits.
    using FatalHandler = std::function<void(const QString &)>;
    static void setFatalHandler(FatalHandler handler);

    int symbolCount() const { return m_symbolCount; }
    int symbolAt(int stop) const;
    int currentSymbol() const { return m_currentSymbol; }
    int currentStrip() const { return m_currentStrip; }
    int symbolsToAnimate() const { return m_symbolsToAnimate; }
    int blurSymbol() const { return m_blurSymbol; }
    int lastSymbol() const { return m_lastSymbol; }
    int lastStrip() const { return m_lastStrip; }
    // What the window shows, top strip row first.
    const std::array<WindowStrip, WindowStrips> &windowStrips() const { return m_window; }
    // Steps that have scrolled the window, counted from the reel's making.
    quint32 scrollCount() const { return m_scrollCount; }

private:
    void scrollIn();
    int wrap(int stop) const;
    int drawPosition();

    RandomSource &m_random;
    SoundRequest *m_sound;

    std::array<int, Capacity> m_symbols {}; // stop 1 at index 0
    int m_currentSymbol = 1;
    int m_currentStrip = 4;
    int m_symbolCount = 0;
    int m_symbolsToAnimate = 0;
    bool m_stopSoundPlayed = false;
    int m_blurSymbol = 1;
    int m_lastStrip = 0;
    int m_lastSymbol = 0;
    std::array<WindowStrip, WindowStrips> m_window {};
    quint32 m_scrollCount = 0;
};
