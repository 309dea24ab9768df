// SPDX-License-Identifier: MIT
#include "machine/machineaccounts.h"

#include "machine/creditmeters.h"
#include "machine/gamesplayedcounter.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

MachineAccounts::MachineAccounts(MachineState &machine, SettingsStore &store, std::function<CreditMeters &()> meters)
    : m_machine(machine)
    , m_store(store)
    , m_meters(std::move(meters))
{
}

MachineAccounts::Recovered MachineAccounts::recover()
{
    using namespace StoredSettings;
    const MachineSnapshot s = m_file.load();
    m_history = s.history;
    bool repaired = false;
    // The file is written before the meters: a meter behind it missed its write.
    if (s.meters) {
        const MeterTotals now = storedMeters();
        const std::pair<const QString &, qint64> meters[] = {{CredIn, s.meters->in - now.in},
                                                             {CredOut, s.meters->out - now.out},
                                                             {CredPlayed, s.meters->played - now.played},
                                                             {CredWon, s.meters->won - now.won}};
        for (const auto &[key, behind] : meters) {
            if (behind > 0) {
                m_store.write(MetersApplication, MetersSection, key,
                              CaptionNumber::text(m_store.readWhole(MetersApplication, MetersSection, key) + behind));
                repaired = true;
            }
        }
        if (s.meters->games > now.games) {
            m_store.write(GamesApplication, GamesSection, GamesPlayed, GamesPlayedCounter::storedText(s.meters->games));
            repaired = true;
        }
    }
    m_machine.setGameType(s.gameType);
    m_machine.restoreCredits(s.balance, s.uncollectedWin);

    Recovered found;
    if (s.gamble && !s.game) {
        // Settled as taken at the amount then at stake; no card is drawn for it.
        m_machine.restoreCredits(m_machine.balance(),
                                 m_machine.uncollectedWin() + (m_machine.isCredits() ? s.gamble->amount : 0));
        if (!m_history.isEmpty()) {
            m_history.last().gambleResult = s.gamble->amount;
            m_history.last().interrupted = true;
        }
        found.gambleSettled = true;
    }
    found.game = s.game;
    m_game = s.game; // still in flight until it has been finished
    // A clean start changes nothing, and writes nothing before the first frame.
    if (repaired || found.gambleSettled)
        commit();
    return found;
}

MeterTotals MachineAccounts::storedMeters() const
{
    using namespace StoredSettings;
    return {m_store.readWhole(MetersApplication, MetersSection, CredIn),
            m_store.readWhole(MetersApplication, MetersSection, CredOut),
            m_store.readWhole(MetersApplication, MetersSection, CredPlayed),
            m_store.readWhole(MetersApplication, MetersSection, CredWon),
            m_store.readWhole(GamesApplication, GamesSection, GamesPlayed)};
}

void MachineAccounts::commit(const MeterChange &change)
{
    saveState(change);
    recordMeters(change);
}

void MachineAccounts::saveState(const MeterChange &change)
{
    MeterTotals after = storedMeters();
    after.in = addSaturated(after.in, change.in.value_or(0));
    after.out = addSaturated(after.out, change.out.value_or(0));
    after.played = addSaturated(after.played, change.played.value_or(0));
    after.won = addSaturated(after.won, change.won.value_or(0));
    after.games = addSaturated(after.games, change.games);
    MachineSnapshot s;
    s.gameType = m_machine.gameType();
    s.balance = m_machine.balance();
    s.uncollectedWin = m_machine.uncollectedWin();
    s.game = m_game;
    s.gamble = m_gamble;
    s.meters = after;
    s.history = m_history;
    if (m_saving)
        m_file.save(s);
}

void MachineAccounts::recordMeters(const MeterChange &change)
{
    // The game is counted before its stake is recorded, as it always was: a kill in between
    // leaves a game counted with its stake still to come, never a stake without its game.
    if (change.games)
        GamesPlayedCounter::countGame(m_store);
    if (change.in || change.out || change.played || change.won) {
        CreditMeters &meters = m_meters();
        if (change.in)
            meters.addToCreditsIn(*change.in);
        if (change.out)
            meters.addToCreditsOut(*change.out);
        if (change.played)
            meters.addToCreditsPlayed(*change.played);
        if (change.won)
            meters.addToCreditsWon(*change.won);
    }
}

bool MachineAccounts::switchGameType(int type)
{
    MachineState::Payout payout;
    if (!m_machine.setGameType(type, &payout))
        return false;
    // The meters hear of a switch only when it paid credits out.
    MeterChange change;
    if (payout.out != 0 || payout.won != 0) {
        change.out = payout.out;
        change.won = payout.won;
    }
    commit(change);
    return true;
}

bool MachineAccounts::addCredits(qint64 amount)
{
    if (!m_machine.addCredits(amount))
        return false;
    commit({.in = amount});
    return true;
}

void MachineAccounts::takeOutCredits()
{
    // The Percent type holds no credits, and its play never reaches the meters.
    if (!m_machine.isCredits())
        return;
    const MachineState::Payout payout = m_machine.takeOut();
    commit({.out = payout.out, .won = payout.won});
}

qint64 MachineAccounts::collectWin()
{
    if (!m_machine.isCredits())
        return 0;
    const qint64 won = m_machine.collectWin();
    // The won meter hears of every collection; the machine's file changes only when credits moved.
    if (won != 0)
        saveState({.won = won});
    recordMeters({.won = won});
    return won;
}

void MachineAccounts::startGame(const GameInFlight &game)
{
    m_machine.startGame(game.stake);
    m_game = game;
    m_resumed = false;
    MeterChange change {.games = 1};
    if (m_machine.isCredits())
        change.played = game.stake;
    commit(change);
}

void MachineAccounts::resumeGame(const GameInFlight &game)
{
    m_machine.setLines(game.lines);
    m_machine.setBet(game.bet);
    m_machine.resumeGame(game.stake);
    m_game = game;
    m_resumed = true;
}

void MachineAccounts::endGame(qint32 win, const std::array<qint32, 10> &lineWins)
{
    m_machine.endGame(win);
    if (m_game) {
        GameRecord r;
        r.time = QDateTime::currentDateTimeUtc();
        r.gameType = m_machine.gameType();
        r.lines = m_game->lines;
        r.bet = m_game->bet;
        r.stops = m_game->stops;
        r.lineWins = lineWins;
        r.total = win;
        r.interrupted = m_resumed;
        m_history << r;
        while (m_history.size() > MachineStore::HistorySize)
            m_history.removeFirst();
    }
    m_game.reset();
    m_resumed = false;
    commit();
}

qint32 MachineAccounts::beginDoubleUp()
{
    const qint32 stake = m_machine.beginDoubleUp();
    m_gamble = GambleInFlight {stake, 0};
    commit();
    return stake;
}

void MachineAccounts::gambleGuessed(const QString &guess, const QString &card, qint32 amountAfter)
{
    if (!m_gamble)
        return;
    m_gamble->amount = amountAfter;
    ++m_gamble->guesses;
    if (!m_history.isEmpty())
        m_history.last().guesses << GambleGuess {guess, card, amountAfter};
    commit();
}

void MachineAccounts::endDoubleUp(qint32 amount)
{
    m_machine.endDoubleUp(amount);
    m_gamble.reset();
    if (!m_history.isEmpty())
        m_history.last().gambleResult = amount;
    commit();
}
