// SPDX-License-Identifier: MIT
// What the stored money costs the disk under autoplay: the bytes the game writes per game,
// early in a session and after many games, read from /proc/self/io. bench/writes runs it
// under strace to count the syncs.
//
//     farrowind-bench-writes [GAMES]      GAMES defaults to 1000
#include "machine/gameclock.h"
#include "machine/gamesession.h"
#include "rules/randomsource.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Bytes this process has passed to write() so far.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}
} // namespace

int main(int argc, char *argv[])
{
    const qint64 games = argc > 1 ? std::max(200, std::atoi(argv[1])) : 1000;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);

    GameRandom random(20261219);
    ManualClock clock;
    GameSession session({random, clock});
    session.start();
    SaferPlaySettings unattended;
    unattended.realityCheckMinutes = 0;
    session.setSaferPlay(unattended);
    if (!session.addCredits(2'000'000'000) || !session.chooseLines(10) || !session.chooseBet(1)) {
        std::fprintf(stderr, "the game could not be set up\n");
        return 1;
    }
    const qint64 first = session.accounts().books().games;
    const auto played = [&] { return session.accounts().books().games - first; };
    // The bytes written by the end of game n, for the first hundred and the last hundred.
    const qint64 start = bytesWritten();
    qint64 early = -1, lateStart = -1;
    session.setAutoPlay(true);
    while (played() < games || session.phase() != GameSession::Phase::Idle) {
        if (early < 0 && played() == 101)
            early = bytesWritten() - start;
        if (lateStart < 0 && played() == games - 99)
            lateStart = bytesWritten();
        if (played() == games)
            session.setAutoPlay(false);
        if (!clock.fireNext()) {
            std::fprintf(stderr, "autoplay stopped after %lld games\n", played());
            return 1;
        }
    }
    const qint64 late = bytesWritten() - lateStart;
    std::printf("games %lld\n", games);
    std::printf("bytes per game, games 1-100: %.0f\n", double(early) / 100);
    std::printf("bytes per game, the last 100 of %lld: %.0f\n", games, double(late) / 100);
    return 0;
}
