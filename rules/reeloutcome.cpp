// SPDX-License-Identifier: MIT
#include "rules/reeloutcome.h"

#include "rules/reelstrips.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ReelOutcome {

namespace {
// Computes a spin's end by arithmetic on stop numbers. window adds each reel's fixed spin length
// to its start stop through restStop, then stopInRow steps back from there to the stop in each
// row, and the strip gives the symbol. Every stop passes through wrapStop; the replaceable fatal
// handler is the only state kept here.
FatalHandler &fatalHandler()
{
    static FatalHandler handler = [](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::exit(EXIT_FAILURE);
    };
    return handler;
}
} // namespace

int wrapStop(int stop)
{
    const int n = GameTables::StopsPerReel;
    // The second + n is needed because % keeps the sign of a negative operand: stop 0 gives -1,
    // then 19, then 20.
    return ((stop - 1) % n + n) % n + 1;
}

int restStop(int startStop, int spinLength)
{
    return wrapStop(startStop + spinLength);
}

int stopInRow(int restStop, int row)
{
    return wrapStop(restStop - 1 - row);
}

SymbolWindow window(const StartStops &startStops)
{
    SymbolWindow w {};
    for (int reel = 0; reel < GameTables::ReelCount; ++reel) {
        // Reel 0 started at stop 1 turns past 18 symbols and rests at 19, showing stops 18, 17 and
        // 16 from the top.
        const int rest = restStop(startStops[std::size_t(reel)], GameTables::SpinLengths[std::size_t(reel)]);
        for (int row = 0; row < GameTables::RowCount; ++row)
            w[std::size_t(reel)][std::size_t(row)] = ReelStrips::symbolAt(reel, stopInRow(rest, row));
    }
    return w;
}

int reelSteps(int reel)
{
    if (reel < 0 || reel >= GameTables::ReelCount)
        return 0;
    return StepsPerSymbol * GameTables::SpinLengths[std::size_t(reel)];
}

int spinSteps()
{
    return StepsPerSymbol * *std::max_element(GameTables::SpinLengths.begin(), GameTables::SpinLengths.end());
}

int result(int reel, int restStop, int row)
{
    if (row < 1 || row > GameTables::RowCount) {
        fatalHandler()(offsetOutOfRangeMessage(row));
        std::exit(EXIT_FAILURE); // a handler that returns must still not let play go on
    }
    // Rows count from 1 here but from 0 in stopInRow, hence the subtraction.
    return ReelStrips::symbolAt(reel, stopInRow(restStop, row - 1));
}

QString offsetOutOfRangeMessage(int offset)
{
    return QStringLiteral("GetResult(offset): offset out of range (0->3)") + QString::number(offset);
}

void setFatalHandler(FatalHandler handler)
{
    fatalHandler() = std::move(handler);
}

} // namespace ReelOutcome
