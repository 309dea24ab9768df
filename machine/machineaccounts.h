// SPDX-License-Identifier: MIT
// The machine's money, its stored file and the stored meters together: every credit that
// enters or leaves the player's hands is stored as it moves, and what a kill or a power cut
// interrupts is found and finished at the next start.
#pragma once

#include "machine/gamerecord.h"
#include "machine/ledger.h"
#include "machine/machinestate.h"
#include "machine/machinestore.h"

#include <QHash>

#include <functional>

class CreditMeters;

class MachineAccounts final
{
public:
    // What a start found left over from the last run.
    struct Recovered
    {
        std::optional<GameInFlight> game; // to be finished by spinning it again from its stops
        bool gambleSettled = false;       // a double-up in flight was paid as taken
        // A stored file could not be believed: the other witness's figures were used.
        bool damaged = false;
        // What the player is told of what was found and done.
        QStringList notices;
        // Whatever was found is taken up: false when what it needed stored could not be,
        // and the machine is left as it was before the start.
        bool adopted = false;
    };

    // The meters are fetched through `meters` only when something is recorded, so they can be
    // loaded on first use.
    MachineAccounts(MachineState &machine, CreditMeters &meters);

    // Reads the machine's file and the meter files, two witnesses of the same books. A file
    // that can be believed (it reads as the game wrote it, fits its check value and agrees
    // with its books) is the record: the meter files follow it (a write a kill cut off is
    // completed, a meter ahead of it is set back), the game type, the balance and the
    // uncollected win come back, a double-up in flight is paid as taken. Otherwise the meter
    // files win, and the balance is what they give. A damaged file is kept under a dated name
    // before anything replaces it. Where neither can be believed, or the file is of a newer
    // format, nothing is changed or written and play stays stopped (storeError() says why).
    // Every change found is stored before it is taken up; while that store fails, nothing is
    // stored at all (recoveryPending()) and the start is to be tried again.
    // What to do where neither the file nor the meter files can be believed: nothing (play
    // stays stopped until the player chooses), or, as the player chose, keep every file under
    // a dated name and go on from the meters' figures as far as they can be read, or from 0.
    enum class Untrusted { Refuse, KeepMeters, StartAgainAtZero };
    Recovered recover(Untrusted choice = Untrusted::Refuse);
    bool recoveryPending() const { return m_recoveryPending; }
    // The last start found neither witness to be believed and waits for the player's choice.
    bool untrusted() const { return m_untrusted; }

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
    const MeterTotals &books() const { return state().books; }

    // Each change that moves money or an outcome is worked out, stored, and kept only once
    // Machine.ini holds it: false, with nothing moved and nothing told, when it is refused or
    // could not be stored. A store that fails after Machine.ini holds the change (its folder's
    // sync, a meter file) keeps the change and stops what moves money until a retry succeeds.
    // The Player Menu's changes:
    bool switchGameType(int type);
    bool addCredits(qint64 amount);
    qint64 creditsHeld() const { return m_machine.balance() + m_machine.uncollectedWin(); }
    bool takeOutCredits();

    // The uncollected win joins the balance (Credits type only); returns the credits moved.
    qint64 collectWin();
    // A game starts with these start stops: the pending win joins the balance (Credits type),
    // its stake is taken and it is counted, all in one store.
    bool startGame(const GameInFlight &game);
    // A game found in flight at start spins again, its stake already taken.
    void resumeGame(const GameInFlight &game);
    // The pause after a game is over; lineWins are the credits of lines 1..10.
    bool endGame(qint32 win, const std::array<qint32, 10> &lineWins);
    bool beginDoubleUp();
    bool gambleGuessed(const QString &guess, const QString &card, qint32 amountAfter);
    bool endDoubleUp(qint32 amount);

    // A batch run that only wants outcomes can leave the machine's file alone; the meters
    // are still written.
    void setSaving(bool on) { m_saving = on; }

    // The last games, oldest first.
    const QList<GameRecord> &history() const { return state().history; }

    // The player's figures and session, stored with the books in every commit. Each game
    // adds to them when it ends, each double-up when it ends.
    const PlayRecord &play() const { return state().play; }
    // How long the program has run in this run, in milliseconds: added to the session's
    // stored time whenever it is written.
    void setRunClock(std::function<qint64()> runMs) { m_runMs = std::move(runMs); }
    qint64 sessionElapsedMs() const { return play().elapsedMs + (m_runMs ? m_runMs() : 0); }
    // The session's time at a reality check shown now; stored with the next change.
    void realityChecked();
    // Clears the all-time and the session's figures; the meters and the books stay.
    bool resetStatistics();
    // The program ends in order: the next start begins a new session.
    void endSession();
    // Stores everything as it stands, the session's clock with it; true once it is on disk.
    bool storeNow()
    {
        commit(state());
        return canMoveMoney();
    }
    // The same for the session's clock alone, which a power cut may set back by a minute.
    bool storeClock();

private:
    const GameState &state() const { return m_machine.state(); }
    // A step of the ledger, stored and then put in place: false, with nothing moved and
    // nothing told, when the ledger refused it or Machine.ini could not hold it.
    bool apply(const Ledger::Result &step, MachineStore::Sync sync = MachineStore::Sync::FileAndFolder);
    // Stores next, then the meter files from its books, and puts it in place once Machine.ini
    // holds it. True when it does; storeError() says whether all of it reached the disk.
    bool commit(const GameState &next, MachineStore::Sync sync = MachineStore::Sync::FileAndFolder);
    // True when Machine.ini holds next; problem is why any of its write failed.
    bool saveState(const GameState &next, QString &problem, MachineStore::Sync sync);
    bool recordMeters(const MeterTotals &books);
    // The meters window shows the books.
    void showMeters(const MeterTotals &books);
    QString meterProblem() const;
    void storeResult(const QString &problem);

    MachineState &m_machine;
    CreditMeters &m_meters;
    MachineStore m_file;
    std::function<qint64()> m_runMs;
    bool m_saving = true;
    bool m_recoveryPending = false;
    bool m_untrusted = false;
    QHash<QString, QString> m_kept; // damaged files kept in this run, and the names they are kept under
    QString m_storeError;
    std::function<void()> m_storeWatcher;
};
