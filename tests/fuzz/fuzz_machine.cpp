// SPDX-License-Identifier: MIT
// Fuzz target: the machine's stored file, damaged. The bytes become Machine.ini and are
// loaded; what comes back must keep every promise MachineStore::load() makes, and must come
// back the same after it is saved and loaded again.
#include "fuzzcheck.h"
#include "support/configfolder.h"

#include "machine/gamerecord.h"
#include "machine/machinestore.h"
#include "machine/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <limits>

namespace {
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();

bool isLineChoice(qint64 lines)
{
    return lines == 1 || lines == 3 || lines == 5 || lines == 7 || lines == 10;
}

bool isBetChoice(qint64 bet)
{
    return bet == 1 || bet == 2 || bet == 5 || bet == 10 || bet == 20;
}

bool areStops(const std::array<int, 5> &stops)
{
    for (int stop : stops) {
        if (stop < 1 || stop > 20)
            return false;
    }
    return true;
}

// A configuration folder of its own, set before the file is first read (the folder is taken
// once per process). Warnings about the damaged file are expected and kept quiet.
class Sandbox
{
public:
    Sandbox()
        : m_dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/farrowind-fuzz-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/farrowind-fuzz-XXXXXX"))
    {
        FUZZ_CHECK(m_dir.isValid(), "no temporary folder");
        QDir().mkpath(m_dir.path() + QStringLiteral("/farrowind"));
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }

    // Puts the bytes in Machine.ini. Each planting gets a time of its own, so the INI reader's
    // cache, which trusts an unchanged size and time, reads the file afresh.
    void plant(const QByteArray &bytes)
    {
        QFile file(MachineStore::filePath());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write %s",
                   qPrintable(file.fileName()));
        file.write(bytes);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(946684800 + m_planted++), QFileDevice::FileModificationTime);
        QFile::remove(MachineStore::plotPath()); // the plot of the last run's file
    }

private:
    TestConfigFolder m_dir;
    qint64 m_planted = 0;
};

void checkPromises(const MachineSnapshot &s)
{
    FUZZ_CHECK(s.gameType == 0 || s.gameType == -1, "game type %d", s.gameType);
    FUZZ_CHECK(s.balance >= Int32Min && s.balance <= Int32Max, "balance %lld", qlonglong(s.balance));
    FUZZ_CHECK(s.uncollectedWin >= 0 && s.uncollectedWin <= MachineStore::HeldTop, "uncollected win %lld",
               qlonglong(s.uncollectedWin));
    FUZZ_CHECK(s.offer >= 0, "double-up offer %d", s.offer);
    if (s.game) {
        const GameInFlight &g = *s.game;
        FUZZ_CHECK(isLineChoice(g.lines) && isBetChoice(g.bet), "game of %d lines at %d", g.lines, g.bet);
        FUZZ_CHECK(g.stake == g.lines * g.bet, "stake %d for %d lines at %d", g.stake, g.lines, g.bet);
        FUZZ_CHECK(areStops(g.stops), "game stops %d %d %d %d %d", g.stops[0], g.stops[1], g.stops[2], g.stops[3],
                   g.stops[4]);
    }
    if (s.gamble) {
        FUZZ_CHECK(s.gamble->amount >= 0, "double-up amount %d", s.gamble->amount);
        FUZZ_CHECK(s.gamble->guesses >= 0 && s.gamble->guesses <= 5, "%d double-up guesses", s.gamble->guesses);
    }
    FUZZ_CHECK(s.history.size() <= MachineStore::HistorySize, "%lld games in the history", qlonglong(s.history.size()));
    for (const GameRecord &r : s.history) {
        FUZZ_CHECK(r.gameType == 0 || r.gameType == -1, "recorded game type %d", r.gameType);
        FUZZ_CHECK(isLineChoice(r.lines) && isBetChoice(r.bet), "recorded game of %d lines at %d", r.lines, r.bet);
        FUZZ_CHECK(areStops(r.stops), "recorded stops %d %d %d %d %d", r.stops[0], r.stops[1], r.stops[2], r.stops[3],
                   r.stops[4]);
        for (qint32 win : r.lineWins)
            FUZZ_CHECK(win >= 0, "recorded line win %d", win);
        FUZZ_CHECK(r.total >= 0, "recorded total %d", r.total);
        for (const GambleGuess &g : r.guesses)
            FUZZ_CHECK(g.amountAfter >= 0, "recorded guess amount %d", g.amountAfter);
        FUZZ_CHECK(!r.gambleResult || *r.gambleResult >= 0, "recorded double-up result %d", *r.gambleResult);
    }
}

bool sameGame(const std::optional<GameInFlight> &a, const std::optional<GameInFlight> &b)
{
    return a.has_value() == b.has_value()
           && (!a || (a->stake == b->stake && a->lines == b->lines && a->bet == b->bet && a->stops == b->stops));
}

bool sameGamble(const std::optional<GambleInFlight> &a, const std::optional<GambleInFlight> &b)
{
    return a.has_value() == b.has_value() && (!a || (a->amount == b->amount && a->guesses == b->guesses));
}

bool sameMeters(const std::optional<MeterTotals> &a, const std::optional<MeterTotals> &b)
{
    return a.has_value() == b.has_value()
           && (!a
               || (a->in == b->in && a->out == b->out && a->played == b->played && a->won == b->won
                   && a->games == b->games && a->stake == b->stake && a->held == b->held));
}

bool sameRecord(const GameRecord &a, const GameRecord &b)
{
    if (a.guesses.size() != b.guesses.size())
        return false;
    for (qsizetype i = 0; i < a.guesses.size(); ++i) {
        const GambleGuess &x = a.guesses[i], &y = b.guesses[i];
        if (x.guess != y.guess || x.card != y.card || x.amountAfter != y.amountAfter)
            return false;
    }
    // The time is only shown: it is kept to the second, and a hand-made one past the year 9999
    // is lost, so it is left out here.
    return a.gameType == b.gameType && a.lines == b.lines && a.bet == b.bet && a.stops == b.stops
           && a.lineWins == b.lineWins && a.total == b.total && a.gambleResult == b.gambleResult
           && a.interrupted == b.interrupted;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Sandbox sandbox;
    sandbox.plant(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    MachineStore store;
    const MachineSnapshot loaded = store.load();
    checkPromises(loaded);

    // What the game saves of it reads back unchanged: a damaged file costs its damage once.
    store.savePlot(loaded.play);
    FUZZ_CHECK(store.save(loaded), "the loaded state could not be saved");
    const MachineSnapshot again = store.load();
    FUZZ_CHECK(again.gameType == loaded.gameType && again.balance == loaded.balance
                   && again.uncollectedWin == loaded.uncollectedWin,
               "machine %d %lld %lld reads back as %d %lld %lld", loaded.gameType, qlonglong(loaded.balance),
               qlonglong(loaded.uncollectedWin), again.gameType, qlonglong(again.balance),
               qlonglong(again.uncollectedWin));
    FUZZ_CHECK(sameGame(loaded.game, again.game), "the game in flight changed on saving");
    // What the game itself wrote carries a check value that fits it.
    FUZZ_CHECK(again.sealed, "a saved file does not fit its own check value");
    FUZZ_CHECK(again.offer == loaded.offer, "the double-up offer changed on saving");
    FUZZ_CHECK(sameGamble(loaded.gamble, again.gamble), "the double-up in flight changed on saving");
    FUZZ_CHECK(sameMeters(loaded.meters, again.meters), "the books changed on saving");
    FUZZ_CHECK(loaded.play.allTime == again.play.allTime && loaded.play.session == again.play.session
                   && loaded.play.history.points() == again.play.history.points()
                   && loaded.play.elapsedMs == again.play.elapsedMs && loaded.play.open == again.play.open,
               "the player's figures changed on saving");
    FUZZ_CHECK(loaded.history.size() == again.history.size(), "%lld recorded games read back as %lld",
               qlonglong(loaded.history.size()), qlonglong(again.history.size()));
    for (qsizetype i = 0; i < loaded.history.size(); ++i)
        FUZZ_CHECK(sameRecord(loaded.history[i], again.history[i]), "recorded game %lld changed on saving",
                   qlonglong(i));
    return 0;
}
