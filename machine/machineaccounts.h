// SPDX-License-Identifier: MIT
// The machine's money, its stored file and the stored meters together: every credit that
// enters or leaves the player's hands is stored as it moves, and what a kill or a power cut
// interrupts is found and finished at the next start.
#pragma once

#include "machine/gamerecord.h"
#include "machine/machinestate.h"
#include "machine/machinestore.h"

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

class MachineAccounts final
{
public:
    // What a start found left over from the last run.
    struct Recovered
    {
        std::optional<GameInFlight> game; // to be finished by spinning it again from its stops
        bool gambleSettled = false;       // a double-up in flight was paid as taken
        // The file did not agree with its books or its check value: the books' figures were
        // used and a game in flight was refunded at the stake the books recorded.
        bool damaged = false;
    };

    // The meters are fetched through `meters` only when something is recorded, so they can be
    // loaded on first use.
    MachineAccounts(MachineState &machine, SettingsStore &store, std::function<CreditMeters &()> meters);

    // Reads the machine's file: brings the meter files to its books (a write a kill cut off
    // is completed, a meter ahead of the books is set back to them), puts back the game type,
    // the balance and the uncollected win, and pays a double-up in flight as taken. The
    // balance must be what the books give, and a game in flight must carry the stake the
    // books recorded and the check value of its figures; otherwise the books are believed.
    Recovered recover();

    // Whether the last store reached the disk. While it has not, nothing that moves money is
    // allowed (adding, taking out, switching the type; the session also holds back games and
    // the double-up), and retryStore() tries again.
    bool canMoveMoney() const { return m_storeError.isEmpty(); }
    QString storeError() const { return m_storeError; }
    QString storeFolder() const { return MachineStore::folder(); }
    // Stores everything as it stands now; true once it is on disk.
    bool retryStore();
    // Called whenever the store goes from working to failing or back.
    void setStoreWatcher(std::function<void()> watcher) { m_storeWatcher = std::move(watcher); }
    // The books as they stand after the last change.
    const MeterTotals &books() const { return m_books; }

    // The Player Menu's changes, each refused (false, nothing moved) when the store fails.
    bool switchGameType(int type);
    bool addCredits(qint64 amount);
    qint64 creditsHeld() const { return m_machine.balance() + m_machine.uncollectedWin(); }
    bool takeOutCredits();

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

    // The player's figures and session, stored with the books in every commit. Each game
    // adds to them when it ends, each double-up when it ends.
    const PlayRecord &play() const { return m_play; }
    // How long the program has run in this run, in milliseconds: added to the session's
    // stored time whenever it is written.
    void setRunClock(std::function<qint64()> runMs) { m_runMs = std::move(runMs); }
    qint64 sessionElapsedMs() const { return m_play.elapsedMs + (m_runMs ? m_runMs() : 0); }
    // The session's time at a reality check shown now.
    void realityChecked() { m_play.checkedAtMs = sessionElapsedMs(); }
    // Clears the all-time and the session's figures; the meters and the books stay.
    void resetStatistics();
    // The program ends in order: the next start begins a new session.
    void endSession();
    // Stores everything as it stands, the session's clock with it; true once it is on disk.
    bool storeNow() { return commit(); }

private:
    MeterTotals storedMeters() const;
    // Adds the change to the books, then stores the machine's state with them, then the
    // meters. False when any of it failed.
    bool commit(const MeterChange &change = {});
    bool saveState();
    bool recordMeters(const MeterChange &change);
    void storeResult(bool stored);
    void addDoubleUp(qint64 change);

    MachineState &m_machine;
    SettingsStore &m_store;
    std::function<CreditMeters &()> m_meters;
    MachineStore m_file;
    std::optional<GameInFlight> m_game;
    QList<GameRecord> m_history;
    PlayRecord m_play;
    std::function<qint64()> m_runMs;
    bool m_resumed = false;
    bool m_saving = true;
    MeterTotals m_books;
    bool m_stateSaved = true;   // whether the last commit stored Machine.ini
    bool m_metersInStep = true; // false after a meter write failed: all are written again
    QString m_storeError;
    std::function<void()> m_storeWatcher;
};
