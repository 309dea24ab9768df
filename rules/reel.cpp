// SPDX-License-Identifier: MIT
#include "rules/reel.h"

#include "rules/randomsource.h"
#include "rules/soundrequest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Models a reel as a counter over its strip plus a scrolling window. After the symbols are added,
// setStartSymbol and setSymbolsToAnimate prepare a spin, and step is called until it returns
// false, each call feeding one row through scrollIn. At rest, result reads from the counter rather
// than the window, so both must agree on where the reel stopped.
Reel::FatalHandler &fatalHandler()
{
    static Reel::FatalHandler handler = [](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::exit(EXIT_FAILURE);
    };
    return handler;
}
} // namespace

Reel::Reel(RandomSource &random, SoundRequest *sound)
    : m_random(random)
    , m_sound(sound)
{
    // A new reel draws its first blur symbol over the still empty strip: one draw, result 1.
    m_blurSymbol = drawPosition();
}

int Reel::drawPosition()
{
    // With 20 symbols a draw of 0.5 gives stop 11; with none the result is 1.
    return int(std::floor(m_random.next() * m_symbolCount) + 1);
}

void Reel::addSymbol(int symbol)
{
    if (m_symbolCount >= Capacity)
        return;
    m_symbols[std::size_t(m_symbolCount)] = symbol;
    ++m_symbolCount;
}

int Reel::symbolAt(int stop) const
{
    if (stop < 1 || stop > m_symbolCount)
        return 0;
    return m_symbols[std::size_t(stop - 1)];
}

void Reel::setStartSymbol(int stop)
{
    m_currentSymbol = stop;
    m_currentStrip = 4;
}

QString Reel::offsetOutOfRangeMessage(int offset)
{
    return QStringLiteral("GetResult(offset): offset out of range (0->3)") + QString::number(offset);
}

void Reel::setFatalHandler(FatalHandler handler)
{
    fatalHandler() = std::move(handler);
}

int Reel::result(int row) const
{
    if (row < 1 || row > 3) {
        fatalHandler()(offsetOutOfRangeMessage(row));
        std::exit(EXIT_FAILURE); // a handler that returns must still not let play go on
    }
    if (m_symbolCount <= 0)
        return 0;
    // The counter stands one past the top row: at 1 on a 20-symbol strip, row 1 reads stop 20.
    return symbolAt(wrap(m_currentSymbol - row));
}

int Reel::wrap(int stop) const
{
    if (stop < 1)
        stop += m_symbolCount;
    if (stop > m_symbolCount)
        stop -= m_symbolCount;
    return int(stop);
}

bool Reel::step()
{
    if (m_symbolsToAnimate > 0)
        scrollIn();
    // Read after the scroll, so the step that brings in the last strip row already returns false
    // and requests the stop sound.
    const bool moving = m_symbolsToAnimate >= 1;
    if (m_symbolsToAnimate != 0) {
        m_stopSoundPlayed = false;
    } else if (!m_stopSoundPlayed) {
        if (m_sound)
            m_sound->playSound(StopSound, true);
        m_stopSoundPlayed = true;
    }
    return moving;
}

void Reel::scrollIn()
{
    // Strip 4 opens each symbol, so a spin takes one draw per symbol, even for the sharp ones that
    // ignore it.
    if (m_currentStrip % 4 == 0)
        m_blurSymbol = drawPosition();

    // Copied from the bottom up, because the ranges overlap and a top-down copy would repeat the
    // first row.
    std::move_backward(m_window.begin(), m_window.end() - 1, m_window.end());
    ++m_scrollCount;

    int source = m_blurSymbol;
    // The last three symbols come in sharp, in strip order, so the reel rests on its outcome.
    if (m_symbolsToAnimate <= 3) {
        source = m_currentSymbol;
        m_lastStrip = m_currentStrip;
        m_lastSymbol = m_currentSymbol;
    }
    m_window[0] = {source, m_currentStrip};

    --m_currentStrip;
    if (m_currentStrip < 1) {
        m_currentStrip = 4;
        ++m_currentSymbol;
        --m_symbolsToAnimate;
    }
    if (m_currentSymbol > m_symbolCount)
        m_currentSymbol = 1;
}

void Reel::restoreWindow()
{
    if (m_symbolCount <= 0)
        return;
    if (m_lastSymbol == 0 && m_lastStrip == 0) {
        m_lastSymbol = drawPosition();
        m_lastStrip = 1;
    }
    int p = m_lastSymbol;
    int k = m_lastStrip;
    if (p == 0 || k == 0)
        return;
    for (WindowStrip &row : m_window) {
        row = {p, k};
        // Below a symbol's bottom strip lies the top strip of the stop before it: restAt(5) shows
        // stops 4, 3 and 2 downwards.
        if (++k > 4) {
            k = 1;
            p = wrap(p - 1);
        }
    }
}

void Reel::restAt(int restStop)
{
    m_currentSymbol = wrap(restStop);
    m_currentStrip = 4;
    m_symbolsToAnimate = 0;
    m_lastSymbol = wrap(restStop - 1);
    m_lastStrip = 1;
    restoreWindow();
}
