// SPDX-License-Identifier: MIT
#include "rules/lineevaluator.h"

#include "rules/paylines.h"

namespace LineEvaluator {

// Prices a window without keeping state. For each line, evaluate fetches the three symbols with
// lineSymbols and passes them to linePay, which looks up the plain match first and then applies
// the bar rules. The result is per credit bet; evaluate multiplies it by the bet for played lines
// only.
int matchCount(int a, int b, int c)
{
    if (a != b)
        return 1;
    return b == c ? 3 : 2;
}

int pay(int symbol, int count)
{
    // By symbol, then by count 1..3.
    static constexpr int table[Symbol::Count][3] = {
        {0, 0, 50},  // single bar
        {0, 0, 100}, // double bar
        {0, 0, 200}, // triple bar
        {0, 0, 18},  // bell
        {2, 5, 0},   // cherries
        {0, 0, 14},  // plum
        {0, 0, 10},  // orange
    };
    if (symbol < 0 || symbol >= Symbol::Count || count < 1 || count > 3)
        return 0;
    return table[symbol][count - 1];
}

int linePay(int line, int s1, int s2, int s3)
{
    using namespace Symbol;
    const int n = matchCount(s1, s2, s3);
    int win = pay(s1, n);
    if (win == 0) {
        // The centre reel's bar stands in for the third symbol of a pair, and mixed bars pay.
        if (isBar(s1) && isBar(s2) && isBar(s3))
            win = 20;
        // Reached only when the table paid nothing, so adding to win here sets it: orange, orange,
        // bar pays 10.
        if (s1 == Orange && s2 == Orange && isBar(s3))
            win += 10;
        if (s1 == Plum && s2 == Plum && isBar(s3))
            win += 14;
        if (s1 == Bell && s2 == Bell && isBar(s3))
            win += 18;
    }
    if (PayLines::line(line).richBars && n == 3) {
        if (s1 == SingleBar)
            win = 200;
        else if (s1 == DoubleBar)
            win = 300;
        else if (s1 == TripleBar)
            win = 2000;
    }
    return win;
}

std::array<int, 3> lineSymbols(const SymbolWindow &window, int line)
{
    const PayLine &l = PayLines::line(line);
    std::array<int, 3> s {};
    if (l.number == 0)
        return s;
    for (std::size_t i = 0; i < 3; ++i)
        s[i] = window[std::size_t(l.reels[i])][std::size_t(l.rows[i])];
    return s;
}

LineWins evaluate(const SymbolWindow &window, int linesPlayed, int betPerLine)
{
    LineWins w;
    for (int line = 1; line <= GameTables::LineCount; ++line) {
        const auto s = lineSymbols(window, line);
        const int perCredit = linePay(line, s[0], s[1], s[2]);
        // Stored for unplayed lines too; their credits stay 0, so won() is false for them and the
        // total leaves them out.
        w.perCredit[std::size_t(line - 1)] = perCredit;
        if (line <= linesPlayed) {
            w.credits[std::size_t(line - 1)] = qint32(perCredit) * betPerLine;
            w.total += w.credits[std::size_t(line - 1)];
        }
    }
    return w;
}

} // namespace LineEvaluator
