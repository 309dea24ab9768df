// SPDX-License-Identifier: MIT
#include "machine/machineaccounts.h"

#include "machine/creditmeters.h"
#include "machine/logging.h"
#include "machine/settingsstore.h"

#include <QCoreApplication>
#include <QFileInfo>

MachineAccounts::MachineAccounts(MachineState &machine, CreditMeters &meters)
    : m_machine(machine)
    , m_meters(meters)
{
    // Made at the start of the run, once: a folder deleted later stops the store instead.
    m_file.makeFolder();
}

bool MachineAccounts::apply(const Ledger::Result &step, MachineStore::Sync sync)
{
    // Refused, or not stored: nothing has moved, and nothing was told.
    return step && commit(step->next, sync);
}

bool MachineAccounts::commit(const GameState &next, MachineStore::Sync sync)
{
    // Nothing is written over files a start has not taken up.
    if (m_recoveryPending)
        return false;
    // The meter files are never written ahead of the file that holds their books.
    QString problem;
    const bool kept = saveState(next, problem, sync);
    if (!problem.isEmpty()) {
        // Held by Machine.ini though its folder's sync failed: kept, with money stopped until a
        // retry stores it again and brings the meter files into step.
        if (kept)
            m_machine.adopt(next);
        storeResult(problem);
        return kept;
    }
    const bool metersStored = recordMeters(next.books);
    m_machine.adopt(next);
    storeResult(metersStored ? QString() : meterProblem());
    return true;
}

bool MachineAccounts::storeClock()
{
    commit(state(), MachineStore::Sync::File);
    return canMoveMoney();
}

bool MachineAccounts::retryStore()
{
    commit(state());
    return canMoveMoney();
}

void MachineAccounts::realityChecked()
{
    GameState next = state();
    next.play.checkedAtMs = sessionElapsedMs();
    m_machine.adopt(next);
}

QString MachineAccounts::meterProblem() const
{
    // A meter file's reason is found by trying.
    for (const QString &path : {MeterFiles::creditsPath(), MeterFiles::gamesPath()}) {
        const QString reason = StoreFile::writeProblem(MachineStore::folder(), QFileInfo(path).fileName());
        if (!reason.isEmpty())
            return reason;
    }
    return QCoreApplication::translate("MachineAccounts", "the file could not be written");
}

void MachineAccounts::storeResult(const QString &problem)
{
    const bool wasFailing = !m_storeError.isEmpty();
    m_storeError = problem;
    if (wasFailing != !m_storeError.isEmpty() && m_storeWatcher)
        m_storeWatcher();
}

bool MachineAccounts::saveState(const GameState &next, QString &problem, MachineStore::Sync sync)
{
    if (!m_saving)
        return true;
    const MachineState::Figures &f = next.machine;
    MachineSnapshot s;
    s.gameType = f.values.gameType;
    s.balance = f.balance;
    s.uncollectedWin = f.uncollectedWin;
    s.game = next.game;
    if (f.gambling)
        s.gamble = GambleInFlight {f.amountInGamble, f.gambleGuesses};
    s.meters = next.books;
    s.history = next.history;
    s.offer = f.doubleUpOffered ? f.doubleUpStake : 0;
    s.play = next.play;
    s.play.elapsedMs = next.play.elapsedMs + (m_runMs ? m_runMs() : 0);
    // The plot first: a kill before Machine.ini holds the change leaves a point ahead of the
    // stored figures, which the next start drops; the other way round it would be lost.
    m_file.savePlot(s.play);
    const bool kept = m_file.save(s, sync);
    problem = m_file.error();
    return kept;
}

bool MachineAccounts::recordMeters(const MeterTotals &books)
{
    // Nothing makes a deleted folder again.
    if (!QFileInfo(MachineStore::folder()).isDir()) {
        m_file.meterFiles().forget();
        return false;
    }
    // Each meter file is written when its figures are not the books' (after a write that
    // failed or a folder's sync that did, too), so the second witness is never left behind.
    const bool stored = m_file.saveMeters(books);
    showMeters(books);
    return stored;
}

void MachineAccounts::showMeters(const MeterTotals &books)
{
    m_meters.recorded({books.in, books.out, books.played, books.won});
}

bool MachineAccounts::switchGameType(int type)
{
    return canMoveMoney() && apply(Ledger::switchGameType(state(), type));
}

bool MachineAccounts::addCredits(qint64 amount)
{
    return canMoveMoney() && apply(Ledger::addCredits(state(), amount));
}

bool MachineAccounts::takeOutCredits()
{
    return canMoveMoney() && apply(Ledger::takeOut(state()));
}

qint64 MachineAccounts::collectWin()
{
    if (!canMoveMoney())
        return 0;
    const Ledger::Result step = Ledger::collectWin(state());
    return apply(step) ? step->meters.won : 0;
}

bool MachineAccounts::startGame(const GameInFlight &game)
{
    return apply(Ledger::startGame(state(), game));
}

void MachineAccounts::resumeGame(const GameInFlight &game)
{
    // Its stake was stored with it: nothing new to store.
    m_machine.adopt(Ledger::resumeGame(state(), game));
}

bool MachineAccounts::endGame(qint32 win, const std::array<qint32, 10> &lineWins)
{
    // A power cut that undoes this rename leaves the game in flight, which the next start
    // finishes from its stops as this end did: the end need not wait for the folder's sync.
    return apply(Ledger::endGame(state(), win, lineWins, QDateTime::currentDateTimeUtc()), MachineStore::Sync::File);
}

bool MachineAccounts::beginDoubleUp()
{
    return apply(Ledger::beginDoubleUp(state()));
}

bool MachineAccounts::gambleGuessed(const QString &guess, const QString &card, qint32 amountAfter)
{
    return apply(Ledger::gambleGuessed(state(), guess, card, amountAfter));
}

bool MachineAccounts::endDoubleUp(qint32 amount)
{
    return apply(Ledger::endDoubleUp(state(), amount));
}

bool MachineAccounts::resetStatistics()
{
    return apply(Ledger::resetStatistics(state()));
}

void MachineAccounts::endSession()
{
    apply(Ledger::endSession(state()));
}
