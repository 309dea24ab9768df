// SPDX-License-Identifier: MIT
#include "rules/lineevaluator.h"

#include "rules/reels.h"

LineEvaluator::LineEvaluator(GameValues &values)
    : m_values(values)
{
}

qint16 LineEvaluator::matchCount(qint16 a, qint16 b, qint16 c)
{
    if (a != b)
        return 1;
    return b == c ? 3 : 2;
}

void LineEvaluator::setUpPayLines()
{
    static constexpr qint16 rows[11][3] = {
        {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
        {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
    };
    for (int line = 1; line <= 10; ++line)
        for (int entry = 1; entry <= 3; ++entry)
            m_values.payLineRows[line][entry] = rows[line][entry - 1];
}

void LineEvaluator::setUpPayTable()
{
    if (m_payTableReady)
        return;
    m_payTable[Symbol::SingleBar][3] = 50;
    m_payTable[Symbol::DoubleBar][3] = 100;
    m_payTable[Symbol::TripleBar][3] = 200;
    m_payTable[Symbol::Bell][3] = 18;
    m_payTable[Symbol::Cherries][1] = 2;
    m_payTable[Symbol::Cherries][2] = 5;
    m_payTable[Symbol::Plum][3] = 14;
    m_payTable[Symbol::Orange][3] = 10;
    m_payTableReady = true;
}

qint16 LineEvaluator::pay(qint16 symbol, qint16 count) const
{
    if (symbol < 0 || symbol > 6 || count < 1 || count > 3)
        return 0;
    return m_payTable[symbol][count];
}

void LineEvaluator::readLineSymbols(const Reels &reels)
{
    if (m_values.payLineRows[1][1] == 0)
        setUpPayLines();
    const qint16 mode = m_values.rowOrderMode;
    auto read = [&](int reel, int line, int entry) {
        return reels(reel).result(GameRules::mapRow(m_values.payLineRows[line][entry], mode));
    };
    for (int line = 1; line <= 5; ++line)
        for (int reel = 1; reel <= 3; ++reel)
            m_lineSymbols[line][reel] = read(reel, line, reel);
    // The silver half reads from reel 5 towards the centre: reel 3 is position 3.
    for (int line = 6; line <= 10; ++line)
        for (int reel = 3; reel <= 5; ++reel)
            m_lineSymbols[line][6 - reel] = read(reel, line, reel - 2);
}

qint16 LineEvaluator::linePay(qint16 line, qint16 s1, qint16 s2, qint16 s3)
{
    setUpPayTable();
    const qint16 n = matchCount(s1, s2, s3);
    qint16 win = pay(s1, n);
    if (win == 0) {
        using namespace Symbol;
        if (isBar(s1) && isBar(s2) && isBar(s3))
            win = 20;
        if (s1 == Orange && s2 == Orange && isBar(s3))
            win += 10;
        if (s1 == Plum && s2 == Plum && isBar(s3))
            win += 14;
        if (s1 == Bell && s2 == Bell && isBar(s3))
            win += 18;
    }
    if (line == 8 && n == 3) {
        if (s1 == Symbol::SingleBar)
            win = 200;
        else if (s1 == Symbol::DoubleBar)
            win = 300;
        else if (s1 == Symbol::TripleBar)
            win = 2000;
    }
    return win;
}

qint32 LineEvaluator::evaluate(const Reels &reels)
{
    readLineSymbols(reels);
    for (qint16 line = 1; line <= 10; ++line)
        m_values.lineWins[line] = linePay(line, m_lineSymbols[line][1], m_lineSymbols[line][2], m_lineSymbols[line][3]);
    qint32 total = 0;
    for (int i = 1; i <= m_values.linesPlayed && i <= 10; ++i)
        total += qint32(m_values.lineWins[i]) * m_values.betPerLine;
    return total;
}
