// SPDX-License-Identifier: MIT
// farrowind-shot-state: stores, in $XDG_CONFIG_HOME/farrowind, the machine as a player leaves it
// after a good game: credits on the balance, the last game at 10 lines of 2 won on a few lines
// and not yet collected, its double-up offered. The game started on that folder shows it again
// with its winning lines drawn; scripts/screenshot photographs it.
#include "machine/gamerecord.h"
#include "machine/machinestore.h"
#include "rules/gametables.h"
#include "rules/lineevaluator.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <optional>

namespace {
constexpr int Lines = 10;
constexpr int Bet = 2;

// The first rest of the reels, in a fixed order, that wins on two or three lines, line 8
// among them, for a win worth showing but no jackpot: the same picture every time.
std::optional<StartStops> pleasantStops()
{
    StartStops stops {};
    for (int n = 0; n < 20 * 20 * 20 * 20 * 20; ++n) {
        for (int reel = 0, rest = n; reel < GameTables::ReelCount; ++reel, rest /= 20)
            stops[std::size_t(reel)] = rest % 20 + 1; // stops run 1..20
        const LineWins wins = LineEvaluator::evaluate(ReelOutcome::window(stops), Lines, Bet);
        int lines = 0;
        for (int line = 1; line <= GameTables::LineCount; ++line)
            lines += wins.won(line);
        if (lines >= 2 && lines <= 3 && wins.won(8) && wins.total >= 20 && wins.total <= 80)
            return stops;
    }
    return std::nullopt;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<StartStops> stops = pleasantStops();
    if (!stops) {
        std::fprintf(stderr, "farrowind-shot-state: no rest of the reels fits the picture\n");
        return 1;
    }
    const LineWins wins = LineEvaluator::evaluate(ReelOutcome::window(*stops), Lines, Bet);

    GameRecord last;
    last.time = QDateTime::currentDateTime();
    last.lines = Lines;
    last.bet = Bet;
    last.stops = *stops;
    last.lineWins = wins.credits;
    last.total = wins.total;

    // 1000 credits added, one game played; its win waits beside the balance, held by the books.
    MeterTotals books;
    books.in = 1000;
    books.played = Lines * Bet;
    books.games = 1;
    books.held = wins.total;

    MachineSnapshot left;
    left.balance = books.balance();
    left.uncollectedWin = wins.total;
    left.meters = books;
    left.history = {last};
    left.offer = wins.total;
    MachineStore store;
    if (!store.save(left)) {
        std::fprintf(stderr, "farrowind-shot-state: %s\n", qPrintable(store.error()));
        return 1;
    }
    std::printf("%s: balance %lld, won %d on 10 lines of 2\n", qPrintable(MachineStore::filePath()),
                static_cast<long long>(left.balance), wins.total);
    return 0;
}
