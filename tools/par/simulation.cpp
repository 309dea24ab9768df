// SPDX-License-Identifier: MIT
#include "simulation.h"

#include "parsheet.h"

#include "machine/gameclock.h"
#include "machine/gamesession.h"
#include "rules/gamerules.h"
#include "rules/gametables.h"
#include "rules/randomsource.h"

#include <QElapsedTimer>

#include <cmath>

namespace Par {

namespace {

// A spin takes 200 steps and a count-up about eleven ticks; far more means the game hangs.
constexpr int MaxSteps = 10'000;
constexpr int MaxCountUpTicks = 10'000;

} // namespace

std::optional<SimulationResult> simulate(const SimulationSettings &settings, const Progress &progress, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (GameTables::choiceIndex(GameTables::LineChoices, settings.lines) < 0)
        return fail(QStringLiteral("the game offers 1, 3, 5, 7 or 10 lines, not %1").arg(settings.lines));
    if (GameTables::choiceIndex(GameTables::BetChoices, settings.bet) < 0)
        return fail(QStringLiteral("the game offers bets of 1, 2, 5, 10 or 20, not %1").arg(settings.bet));

    QElapsedTimer clock;
    clock.start();
    GameRandom random(settings.seed);
    ManualClock gameClock;
    GameSession session({random, gameClock});
    // Nothing here is a player's money: the machine's own file would only slow the run down,
    // and is left as it is from the start.
    session.setSaving(false);
    session.start();
    // Nobody is there to answer a reality check.
    SaferPlaySettings unattended;
    unattended.realityCheckMinutes = 0;
    session.setSaferPlay(unattended);
    // The Percent type needs no balance and keeps the game's own sums of played and won.
    session.setGameType(GameRules::GameTypePercent);
    session.chooseLines(int(settings.lines));
    session.chooseBet(int(settings.bet));

    SimulationResult r;
    r.settings = settings;
    for (qint64 game = 0; game < settings.games; ++game) {
        if (!session.playGame())
            return fail(QStringLiteral("game %1 did not start").arg(game + 1));
        // The hand-moved clock jumps from one reel step to the next: no real time passes.
        for (int steps = 0; session.spinning(); ++steps) {
            if (steps == MaxSteps || !gameClock.fireNext())
                return fail(QStringLiteral("the reels of game %1 did not come to rest").arg(game + 1));
        }
        const qint32 win = session.machine().doubleUpStake();
        // Then the pause after the game and the win's count-up, on the same clock.
        for (int wakes = 0; session.phase() != GameSession::Phase::Idle; ++wakes) {
            if (wakes == MaxCountUpTicks || !gameClock.fireNext())
                return fail(QStringLiteral("the win of game %1 was never counted up").arg(game + 1));
        }
        r.staked += session.machine().values().stake();
        r.won += win;
        r.hits += win > 0;
        if (progress && !progress(game + 1) && game + 1 < settings.games) {
            r.settings.games = game + 1;
            r.stoppedEarly = true;
            break;
        }
    }
    // The game's own sums must agree with what was read game by game.
    const qint64 played = session.machine().played();
    const qint64 scored = session.machine().returned();
    if (played != r.staked || scored != r.won)
        return fail(QStringLiteral("the game shows %1 played and %2 returned, but the games added up to "
                                   "%3 and %4")
                        .arg(played)
                        .arg(scored)
                        .arg(r.staked)
                        .arg(r.won));
    r.seconds = clock.nsecsElapsed() / 1e9;
    return r;
}

SimulationCheck check(const SimulationResult &result, const Sheet &sheet)
{
    SimulationCheck c;
    c.result = result;
    const ChoiceFigures *exact = sheet.choice(result.settings.lines);
    if (!exact)
        return c;
    const qint64 n = result.settings.games;
    c.exactRtp = exact->rtp;
    c.exactHitFrequency = exact->hitFrequency;
    const double rtpHalf = exact->bandHalfWidth(n, Z999);
    c.rtpLow = exact->rtp - rtpHalf;
    c.rtpHigh = exact->rtp + rtpHalf;
    const double p = exact->hitFrequency;
    const double hitHalf = n > 0 ? Z999 * std::sqrt(p * (1 - p) / double(n)) : 0.0;
    c.hitLow = p - hitHalf;
    c.hitHigh = p + hitHalf;
    return c;
}

} // namespace Par
