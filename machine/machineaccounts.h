// SPDX-License-Identifier: MIT
// The machine's money, its stored file and the stored meters together: every credit that
// enters or leaves the player's hands is stored as it moves, and what a kill or a power cut
// interrupts is found and finished at the next start.
#pragma once

#include "machine/machinestate.h"
#include "machine/machinestore.h"
#include "machine/playermenuhost.h"

#include <functional>

class CreditMeters;
class SettingsStore;

// How much each meter grows in one change. A meter given an amount is recorded even when it
// is 0: the first record of a run loads the meters, which stores every one of them.
struct MeterChange
{
    std::optional<qint64> in {}, out {}, played {}, won {};
    qint64 games = 0;
};

class MachineAccounts final : public PlayerMenuHost
{
public:
    // What a start found left over from the last run.
    struct Recovered
    {
        std::optional<GameInFlight> game; // to be finished by spinning it again from its stops
        bool gambleSettled = false;       // a double-up in flight was paid as taken
    };

    // The meters are fetched through `meters` only when something is recorded, so they can be
    // loaded on first use.
    MachineAccounts(MachineState &machine, SettingsStore &store, std::function<CreditMeters &()> meters);

    // Reads the machine's file: completes meter writes a kill cut off, puts back the game type,
    // the balance and the uncollected win, and pays a double-up in flight as taken.
    Recovered recover();

    int gameType() const override { return m_machine.gameType(); }
    bool switchGameType(int type) override;
    bool addCredits(qint64 amount) override;
    qint64 creditsHeld() const override { return m_machine.balance() + m_machine.uncollectedWin(); }
    void takeOutCredits() override;

    // The uncollected win joins the balance (Credits type only); returns the credits moved.
    qint64 collectWin();
    // A game starts with these start stops: its stake is taken and it is counted.
    void startGame(const GameInFlight &game);
    // A game found in flight at start spins again, its stake already taken.
    void resumeGame(const GameInFlight &game);
    // The pause after a game is over; lineWins are the credits of lines 1..10.
    void endGame(qint32 win, const std::array<qint32, 10> &lineWins);
    qint32 beginDoubleUp();
    void gambleGuessed(const QString &guess, const QString &card, qint32 amountAfter);
    void endDoubleUp(qint32 amount);

    // A batch run that only wants outcomes can leave the machine's file alone; the meters
    // are still written.
    void setSaving(bool on) { m_saving = on; }

    // The last games, oldest first.
    const QList<GameRecord> &history() const { return m_history; }

private:
    MeterTotals storedMeters() const;
    // Stores the machine's state with the meters as they will stand, then the meters.
    void commit(const MeterChange &change = {});
    void saveState(const MeterChange &change);
    void recordMeters(const MeterChange &change);

    MachineState &m_machine;
    SettingsStore &m_store;
    std::function<CreditMeters &()> m_meters;
    MachineStore m_file;
    std::optional<GameInFlight> m_game;
    std::optional<GambleInFlight> m_gamble;
    QList<GameRecord> m_history;
    bool m_resumed = false;
    bool m_saving = true;
};
