// SPDX-License-Identifier: MIT
#include "rules/reel.h"

#include "rules/blockcopy.h"
#include "rules/gamerules.h"
#include "rules/randomsource.h"
#include "rules/soundrequest.h"

#include <QDebug>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
Reel::FatalHandler &fatalHandler()
{
    static Reel::FatalHandler handler = [](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::exit(EXIT_FAILURE);
    };
    return handler;
}

// Nearest whole number, halves to the even neighbour, as every picture size is converted.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}
} // namespace

Reel::Reel(RandomSource &random, SoundRequest *sound, const qint16 &rowOrderMode)
    : m_random(random)
    , m_sound(sound)
    , m_rowOrderMode(rowOrderMode)
{
    // A new reel draws its first blur symbol over the still empty strip: one draw, result 1.
    m_blurSymbol = drawPosition();
}

qint16 Reel::drawPosition()
{
    return qint16(std::floor(m_random.next() * m_symbolCount) + 1);
}

void Reel::setStartSymbol(qint16 position)
{
    m_currentSymbol = position;
    m_currentStrip = 4;
}

QString Reel::offsetOutOfRangeMessage(qint16 offset)
{
    return QStringLiteral("GetResult(offset): offset out of range (0->3)") + QString::number(offset);
}

void Reel::setFatalHandler(FatalHandler handler)
{
    fatalHandler() = std::move(handler);
}

qint16 Reel::result(qint16 offset) const
{
    if (offset < 1 || offset > 3) {
        fatalHandler()(offsetOutOfRangeMessage(offset));
        std::exit(EXIT_FAILURE); // a handler that returns must still not let play go on
    }
    if (m_symbolCount <= 0)
        return 0;
    int i = (m_currentSymbol - offset) % m_symbolCount; // C++ keeps the dividend's sign
    if (i < 1)
        i += m_symbolCount;
    return m_symbols[i].symbol;
}

void Reel::addSymbol(qint16 Index, const QImage &pic)
{
    if (m_symbolCount >= Capacity)
        return;
    ++m_symbolCount;
    ReelSymbol &s = m_symbols[m_symbolCount];
    s.symbol = Index;
    // A value copy: shared until either side writes, so a later change to pic never reaches
    // the reel, and the twenty stops of one symbol cost one picture's memory.
    s.picture = pic.convertToFormat(QImage::Format_RGB32);
    const int w = roundEven(s.picture.width());
    const double quarter = s.picture.height() / 4.0;
    const int h = roundEven(quarter);
    // Each top is rounded from the exact quarter: a picture 130 high has its strips at
    // 0, 32, 65 and 98, where multiplying the rounded quarter would give 0, 32, 64, 96.
    for (int k = 1; k <= 4; ++k)
        s.stripRects[k] = QRect(0, roundEven(quarter * (k - 1)), w, h);
}

qint16 Reel::endMod(qint16 symbolstoGo, qint16 RanSeed)
{
    static constexpr qint16 table[7][4] = {
        {0, 0, 0, 0},
        {0, 0, 0, 0},
        {0, -1, 1, 0},
        {0, -1, -1, 2},
        {0, 0, -1, 1},
        {0, -2, 0, 2},
        {0, -2, 1, 1},
    };
    if (RanSeed < 1 || RanSeed > 6 || symbolstoGo < 1 || symbolstoGo > 3)
        return 0;
    return table[RanSeed][symbolstoGo];
}

qint16 Reel::wrap(int position) const
{
    if (position < 1)
        position += m_symbolCount;
    if (position > m_symbolCount)
        position -= m_symbolCount;
    return qint16(position);
}

bool Reel::animate(QImage &f)
{
    if (m_symbolsToAnimate > 0)
        animateStep(f);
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

void Reel::animateStep(QImage &f)
{
    if (m_currentStrip % 4 == 0)
        m_blurSymbol = drawPosition();

    const QRect &strip = m_symbols[m_currentSymbol].stripRects[m_currentStrip];
    const int h = strip.height();
    // Scroll: strips 1..11 of the window move one strip down; the old strip 12 is overwritten.
    blockCopy(f, m_left, m_top + h, f, QRect(m_left, m_top, strip.width(), 11 * h));
    std::move_backward(m_window.begin(), m_window.end() - 1, m_window.end());
    ++m_scrollCount;

    qint16 source = m_blurSymbol;
    if (m_symbolsToAnimate <= 3) {
        const qint16 k = endMod(m_symbolsToAnimate, m_rowOrderMode);
        source = wrap(m_currentSymbol + k);
        m_lastStrip = m_currentStrip;
        m_lastSymbol = m_currentSymbol;
    }
    blockCopy(f, m_left, m_top, m_symbols[source].picture, strip);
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

void Reel::nextStripDown(qint16 &p, qint16 &k) const
{
    ++k;
    if (k > 4) {
        k = 1;
        --p;
    }
    if (p < 1)
        p = m_symbolCount;
}

void Reel::drawStrip(qint16 p, qint16 k, QImage &target, int y)
{
    blockCopy(target, m_left, m_top + y, m_symbols[p].picture, m_symbols[p].stripRects[k]);
    const int h = m_symbols[p].stripRects[k].height();
    if (h > 0 && y % h == 0 && y / h < WindowStrips)
        m_window[size_t(y / h)] = {p, k};
}

void Reel::repaint(QImage &target)
{
    if (m_symbolCount <= 0)
        return;
    if (m_lastSymbol == 0 && m_lastStrip == 0) {
        m_lastSymbol = drawPosition();
        m_lastStrip = 1;
    }
    qint16 p = m_lastSymbol;
    qint16 k = m_lastStrip;
    if (p == 0 || k == 0)
        return;
    qint16 row = 1;
    for (int i = 1; i <= 12; ++i) {
        const qint16 q = wrap(p + endMod(row, m_rowOrderMode));
        const int y = (i - 1) * m_symbols[p].stripRects[k].height();
        drawStrip(q, k, target, y);
        nextStripDown(p, k);
        if (i % 4 == 0)
            ++row;
    }
}

QRect Reel::windowRect() const
{
    if (m_symbolCount <= 0)
        return QRect(m_left, m_top, 0, 0);
    const QRect &strip = m_symbols[1].stripRects[1];
    return QRect(m_left, m_top, strip.width(), 12 * strip.height());
}
