// SPDX-License-Identifier: MIT
#include "machine/machineaccounts.h"

#include "machine/creditmeters.h"
#include "machine/gamesplayedcounter.h"
#include "machine/logging.h"
#include "machine/settingsstore.h"
#include "machine/witnesses.h"
#include "rules/captionnumber.h"
#include "rules/gametables.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

MachineAccounts::MachineAccounts(MachineState &machine, SettingsStore &store, std::function<CreditMeters &()> meters)
    : m_machine(machine)
    , m_store(store)
    , m_meters(std::move(meters))
{
    // Made at the start of the run, once: a folder deleted later stops the store instead.
    m_file.makeFolder();
}

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("MachineAccounts", text);
}

} // namespace

MachineAccounts::Recovered MachineAccounts::recover(Untrusted choice)
{
    const Before was = before();
    m_recoveryPending = false;
    m_untrusted = false;
    m_machine.hold();
    const MachineSnapshot s = m_file.load();
    const MeterReading meters = MachineStore::readMeters();
    const WitnessVerdict verdict = judgeWitnesses(s, meters);
    using Record = WitnessVerdict::Record;
    using Meter = WitnessVerdict::Meter;
    Recovered found;
    const auto refuse = [&](const QString &why) {
        // Nothing is written until a start can take up what it finds; it tries again.
        putBack(was);
        m_recoveryPending = true;
        storeResult(why);
        return Recovered {};
    };
    const QString machineFile = QFileInfo(MachineStore::filePath()).fileName();
    if (verdict.record == Record::Retry)
        return refuse(tr("%1 cannot be read just now; nothing was changed").arg(verdict.retryWhy));
    if (verdict.record == Record::Newer)
        return refuse(tr("%1 was written by a newer version of the game (format %2); this version leaves it as it is")
                          .arg(machineFile)
                          .arg(s.format));

    // A damaged file is kept under a dated name before anything replaces it.
    // A start tried again after a failed store keeps each file once.
    const auto keep = [&](const QString &path, QString &kept) {
        if (m_kept.contains(path)) {
            kept = m_kept.value(path);
            return true;
        }
        QString error;
        kept = MachineStore::keepCopy(path, error);
        if (!kept.isEmpty())
            m_kept.insert(path, kept);
        return !kept.isEmpty() || !QFileInfo::exists(path);
    };
    bool store = false;
    // The file is not believed: the game goes on from these books alone, with nothing held
    // outside the balance, no history and a new session.
    const auto startFrom = [&](const MeterTotals &books) {
        m_history.clear();
        m_play = {};
        m_play.beginSession(QDateTime::currentDateTimeUtc());
        m_books = books;
        m_machine.setGameType(GameRules::GameTypeCredits);
        m_machine.restoreCredits(m_books.balance(), 0);
        found.damaged = true;
        store = true;
    };

    switch (verdict.record) {
    case Record::Retry:
    case Record::Newer: break;
    case Record::Neither: {
        const QString fileWhy = s.format == 0 ? tr("it is missing") : verdict.machineWhy;
        const QString meterWhy = !meters.present()            ? tr("they are missing")
                                 : !meters.damage().isEmpty() ? meters.damage()
                                                              : tr("they have no check value");
        if (choice == Untrusted::Refuse) {
            m_untrusted = true;
            return refuse(tr("neither %1 (%2) nor the meter files (%3) can be trusted, and nothing was changed")
                              .arg(machineFile, fileWhy, meterWhy));
        }
        // The player's choice: every file there is kept as it was, under a dated name, and the
        // game goes on from the meters' figures that pass their check value, or from 0.
        QStringList keptNames;
        for (const QString &path : {MachineStore::filePath(), MeterFiles::creditsPath(), MeterFiles::gamesPath()}) {
            QString kept;
            if (!keep(path, kept))
                return refuse(tr("%1 is damaged and no copy of it could be kept").arg(QFileInfo(path).fileName()));
            if (!kept.isEmpty())
                keptNames << QFileInfo(kept).fileName();
        }
        const bool keepMeters = choice == Untrusted::KeepMeters;
        qCWarning(lcSettings) << "Neither" << machineFile << "nor the meter files could be trusted; the player chose"
                              << (keepMeters ? "the meters' figures" : "to start again at 0");
        found.notices << (keepMeters ? tr("The meters' figures were kept as far as they could be read; the old "
                                          "files are kept as %1")
                                     : tr("The game started again at 0; the old files are kept as %1"))
                             .arg(keptNames.join(QStringLiteral(", ")));
        MeterTotals books = keepMeters ? sealedFigures(meters) : MeterTotals {};
        books.change = sealedFigures(meters).change; // the numbering goes on past the old files'
        startFrom(books);
        break;
    }
    case Record::Meters: {
        // The meter files win: the balance is what they give, and nothing the file held outside
        // it can be vouched for.
        QString kept;
        if (s.format != 0 && !keep(MachineStore::filePath(), kept))
            return refuse(tr("%1 is damaged and no copy of it could be kept").arg(machineFile));
        qCWarning(lcSettings) << machineFile << (s.format == 0 ? QStringLiteral("is missing") : verdict.machineWhy)
                              << "; the meter files are believed";
        found.notices << (s.format == 0
                              ? tr("%1 was missing: the credits were taken from the meter files").arg(machineFile)
                              : tr("%1 was damaged (%2): the credits were taken from the meter files; "
                                   "the damaged file is kept as %3")
                                    .arg(machineFile, verdict.machineWhy, QFileInfo(kept).fileName()));
        MeterTotals books;
        static_cast<MeterFigures &>(books) = meters.totals;
        books.change = std::max(meters.credits.change, meters.games.change);
        startFrom(books);
        break;
    }
    case Record::MachineFile: {
        m_history = s.history;
        m_play = s.play;
        // A run that ended in order closed its session: this one begins a new one.
        if (!m_play.open)
            m_play.beginSession(QDateTime::currentDateTimeUtc());
        m_books = *s.meters;
        if (s.format == 1) {
            // Its books knew no stake in flight: the played meter has the game's.
            m_books.stake = s.game ? s.game->stake : 0;
        }
        // The books are the record; the meter files follow them.
        QStringList whys;
        QStringList keptNames;
        for (const auto &[meter, file, why] : {std::tuple {verdict.credits, &meters.credits, &verdict.creditsWhy},
                                               std::tuple {verdict.games, &meters.games, &verdict.gamesWhy}}) {
            const QString name = QFileInfo(file->path).fileName();
            switch (meter) {
            case Meter::InStep: break;
            case Meter::Complete: qCInfo(lcSettings) << name << "missed its last write; completing it"; break;
            case Meter::Rewrite: qCInfo(lcSettings) << name << "is written again from the books"; break;
            case Meter::SetBack:
                // Written after a Machine.ini that did not reach the disk: the change it records
                // never happened as far as the player's credits go.
                qCWarning(lcSettings) << name << "is ahead of the books in" << machineFile
                                      << "; setting it back to the books, which give the balance";
                break;
            case Meter::Damaged: {
                QString kept;
                if (!keep(file->path, kept))
                    return refuse(tr("%1 is damaged and no copy of it could be kept").arg(name));
                whys << *why;
                keptNames << QFileInfo(kept).fileName();
                break;
            }
            }
            store = store || meter != Meter::InStep;
        }
        if (!whys.isEmpty()) {
            found.notices << tr("A meter file was damaged (%1): it was set again from the books in %2; the damaged "
                                "file is kept as %3")
                                 .arg(whys.join(QStringLiteral("; ")), machineFile,
                                      keptNames.join(QStringLiteral(", ")));
            found.damaged = true;
        }

        m_machine.setGameType(s.gameType);
        const bool credits = m_machine.isCredits();
        m_machine.restoreCredits(s.balance, s.uncollectedWin);
        std::optional<GameInFlight> game = s.game;
        if (game && s.format == 1) {
            // A game of the first format is handed back at its lines x bet: its file has no
            // check value to vouch for its stops.
            if (credits) {
                m_machine.restoreCredits(m_machine.balance() + game->stake, m_machine.uncollectedWin());
                m_books.won = addSaturated(m_books.won, game->stake);
            }
            found.notices << tr("An interrupted game was refunded: %1 credits").arg(game->stake);
            m_books.stake = 0;
            game.reset();
            store = true;
        }
        if (s.gamble && !game) {
            // Settled as taken at the amount then at stake; no card is drawn for it. Its game
            // ended normally, so its record is not marked as finished after an interruption.
            m_machine.restoreCredits(m_machine.balance(),
                                     m_machine.uncollectedWin() + (credits ? s.gamble->amount : 0));
            if (!m_history.isEmpty()) {
                m_history.last().gambleResult = s.gamble->amount;
                addDoubleUp(qint64(s.gamble->amount) - m_history.last().total);
            }
            found.gambleSettled = true;
            store = true;
        } else if (!game && s.offer > 0 && !m_history.isEmpty() && m_history.last().total == s.offer
                   && !m_history.last().gambleResult && credits && s.uncollectedWin >= s.offer) {
            // The double-up offer that stood when the run ended stands again.
            m_machine.restoreOffer(s.offer);
        }
        // A file of an older format is written again in the current one.
        store = store || s.format != MachineStore::Format;
        found.game = game;
        m_game = game; // still in flight until it has been finished
        // What the meter files hold now, so that only a change is written to them.
        if (verdict.credits == Meter::InStep && verdict.games == Meter::InStep)
            m_file.meterFiles().heldAre(meters.totals);
        break;
    }
    case Record::Nothing:
        // Nothing stored yet: the first run.
        static_cast<MeterFigures &>(m_books) = meters.totals;
        m_file.meterFiles().heldAre(meters.totals);
        m_play.beginSession(QDateTime::currentDateTimeUtc());
        break;
    }
    // A damaged plot costs nothing but the plot: kept, told, and started afresh.
    if (!s.plotDamage.isEmpty()) {
        QString kept;
        if (keep(MachineStore::plotPath(), kept))
            found.notices << tr("The plot of this session was damaged (%1): it starts afresh; the damaged file is "
                                "kept as %2")
                                 .arg(s.plotDamage, QFileInfo(kept).fileName());
        else
            found.notices << tr("The plot of this session was damaged (%1): it starts afresh").arg(s.plotDamage);
    }
    // A clean start changes nothing, and writes nothing before the first frame.
    if (store) {
        m_file.meterFiles().forget(); // every meter file is written to the books' figures
        if (!commit()) {
            // Nothing found is taken up until it is stored: a retry starts again from the files.
            putBack(was);
            m_recoveryPending = true;
            return {};
        }
    }
    showMeters();
    m_machine.release();
    // A folder that cannot be written is told at once: the figures are shown, nothing moves.
    if (canMoveMoney())
        storeResult(StoreFile::folderProblem(MachineStore::folder()));
    found.adopted = true;
    return found;
}

bool MachineAccounts::commit(const MeterChange &change, MachineStore::Sync sync)
{
    // Nothing is written over files a start has not taken up.
    if (m_recoveryPending)
        return false;
    const MeterTotals was = m_books;
    m_books.in = addSaturated(m_books.in, change.in.value_or(0));
    m_books.out = addSaturated(m_books.out, change.out.value_or(0));
    m_books.played = addSaturated(m_books.played, change.played.value_or(0));
    m_books.won = addSaturated(m_books.won, change.won.value_or(0));
    m_books.games = addSaturated(m_books.games, change.games);
    if (m_books.figures() != was.figures()) {
        // Numbered, with the figures before it, so a meter file one change behind is told from
        // one further behind.
        m_books.before = was.figures();
        m_books.change = addSaturated(m_books.change, 1);
    }
    // The meter files are never written ahead of the file that holds their books.
    QString problem;
    const bool kept = saveState(problem, sync);
    if (!problem.isEmpty()) {
        storeResult(problem);
        return kept;
    }
    storeResult(recordMeters() ? QString() : meterProblem());
    return true;
}

bool MachineAccounts::storeClock()
{
    commit({}, MachineStore::Sync::File);
    return canMoveMoney();
}

bool MachineAccounts::retryStore()
{
    commit();
    return canMoveMoney();
}

QString MachineAccounts::meterProblem() const
{
    using namespace StoredSettings;
    // A meter file's reason is found by trying.
    for (const QString &application : {MetersApplication, GamesApplication}) {
        const QString reason =
            StoreWrites::problem(MachineStore::folder(), QFileInfo(SettingsStore::filePath(application)).fileName());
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

MachineAccounts::Before MachineAccounts::before() const
{
    return {m_machine.figures(), m_game, m_history, m_play, m_books, m_resumed};
}

void MachineAccounts::putBack(const Before &b)
{
    m_machine.putBack(b.machine);
    m_game = b.game;
    m_history = b.history;
    m_play = b.play;
    m_books = b.books;
    m_resumed = b.resumed;
}

bool MachineAccounts::change(const std::function<std::optional<MeterChange>()> &apply, MachineStore::Sync sync)
{
    const Before was = before();
    m_machine.hold();
    const std::optional<MeterChange> meters = apply();
    if (!meters || !commit(*meters, sync)) {
        // Refused, or not stored: nothing has moved, and nothing was told.
        putBack(was);
        return false;
    }
    m_machine.release();
    return true;
}

bool MachineAccounts::saveState(QString &problem, MachineStore::Sync sync)
{
    if (!m_saving)
        return true;
    MachineSnapshot s;
    s.gameType = m_machine.gameType();
    s.balance = m_machine.balance();
    s.uncollectedWin = m_machine.uncollectedWin();
    s.game = m_game;
    if (m_machine.gambling())
        s.gamble = GambleInFlight {m_machine.amountInGamble(), m_machine.gambleGuesses()};
    m_books.stake = m_game && m_machine.isCredits() ? m_game->stake : 0;
    m_books.held = m_machine.isCredits() ? s.uncollectedWin + (s.gamble ? s.gamble->amount : 0) : 0;
    s.meters = m_books;
    s.history = m_history;
    s.offer = m_machine.doubleUpOffered() ? m_machine.doubleUpStake() : 0;
    s.play = m_play;
    s.play.elapsedMs = sessionElapsedMs();
    // The plot first: a kill before Machine.ini holds the change leaves a point ahead of the
    // stored figures, which the next start drops; the other way round it would be lost.
    m_file.savePlot(s.play);
    const bool kept = m_file.save(s, sync);
    problem = m_file.error();
    return kept;
}

bool MachineAccounts::recordMeters()
{
    // Nothing makes a deleted folder again.
    if (!QFileInfo(MachineStore::folder()).isDir()) {
        m_file.meterFiles().forget();
        return false;
    }
    // Each meter file is written when its figures are not the books' (after a write that
    // failed or a folder's sync that did, too), so the second witness is never left behind.
    const bool stored = m_file.saveMeters(m_books);
    showMeters();
    return stored;
}

void MachineAccounts::showMeters()
{
    m_meters().recorded({m_books.in, m_books.out, m_books.played, m_books.won});
}

bool MachineAccounts::switchGameType(int type)
{
    if (!canMoveMoney())
        return false;
    return change([&]() -> std::optional<MeterChange> {
        MachineState::Payout payout;
        if (!m_machine.setGameType(type, &payout))
            return std::nullopt;
        // The meters hear of a switch only when it paid credits out.
        MeterChange meters;
        if (payout.out != 0 || payout.won != 0) {
            meters.out = payout.out;
            meters.won = payout.won;
        }
        return meters;
    });
}

bool MachineAccounts::addCredits(qint64 amount)
{
    if (!canMoveMoney())
        return false;
    return change([&]() -> std::optional<MeterChange> {
        if (!m_machine.addCredits(amount))
            return std::nullopt;
        return MeterChange {.in = amount};
    });
}

bool MachineAccounts::takeOutCredits()
{
    // The Percent type holds no credits, and its play never reaches the meters.
    if (!m_machine.isCredits() || !canMoveMoney())
        return false;
    return change([&]() -> std::optional<MeterChange> {
        const MachineState::Payout payout = m_machine.takeOut();
        return MeterChange {.out = payout.out, .won = payout.won};
    });
}

qint64 MachineAccounts::collectWin()
{
    if (!m_machine.isCredits() || !canMoveMoney())
        return 0;
    if (m_machine.uncollectedWin() == 0 || m_machine.balance() >= MachineState::BalanceTop) {
        // Nothing moves: the won meter still hears of the collection, the machine's file is
        // left alone.
        storeResult(recordMeters() ? QString() : meterProblem());
        return 0;
    }
    qint64 won = 0;
    const bool kept = change([&]() -> std::optional<MeterChange> {
        won = m_machine.collectWin();
        return MeterChange {.won = won};
    });
    return kept ? won : 0;
}

bool MachineAccounts::startGame(const GameInFlight &game)
{
    return change([&]() -> std::optional<MeterChange> {
        // The pending win joins the balance in the same change (Credits type only).
        const qint64 won = m_machine.collectWin();
        m_machine.startGame(game.stake);
        m_game = game;
        m_resumed = false;
        MeterChange meters {.games = 1};
        if (m_machine.isCredits())
            meters.played = game.stake;
        if (won != 0)
            meters.won = won;
        return meters;
    });
}

void MachineAccounts::resumeGame(const GameInFlight &game)
{
    m_machine.setLines(game.lines);
    m_machine.setBet(game.bet);
    m_machine.resumeGame(game.stake);
    m_game = game;
    m_resumed = true;
}

bool MachineAccounts::endGame(qint32 win, const std::array<qint32, 10> &lineWins)
{
    const auto end = [&]() -> std::optional<MeterChange> {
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
            // Counted with the books of the game's end, in the same write.
            m_play.allTime.addGame(r.lines, r.bet, win);
            m_play.session.addGame(r.lines, r.bet, win);
            m_play.history.add(m_play.session);
            while (m_history.size() > MachineStore::HistorySize)
                m_history.removeFirst();
        }
        // The machine is idle from here: whatever that sets off (a reality check) sees the
        // game in the figures.
        m_machine.endGame(win);
        m_game.reset();
        m_resumed = false;
        return MeterChange {};
    };
    // A power cut that undoes this rename leaves the game in flight, which the next start
    // finishes from its stops as this end did: the end need not wait for the folder's sync.
    return change(end, MachineStore::Sync::File);
}

bool MachineAccounts::beginDoubleUp()
{
    return change([&]() -> std::optional<MeterChange> {
        m_machine.beginDoubleUp();
        return MeterChange {};
    });
}

bool MachineAccounts::gambleGuessed(const QString &guess, const QString &card, qint32 amountAfter)
{
    if (!m_machine.gambling())
        return false;
    return change([&]() -> std::optional<MeterChange> {
        m_machine.gambleGuessed(amountAfter);
        if (!m_history.isEmpty())
            m_history.last().guesses << GambleGuess {guess, card, amountAfter};
        return MeterChange {};
    });
}

bool MachineAccounts::endDoubleUp(qint32 amount)
{
    return change([&]() -> std::optional<MeterChange> {
        const qint64 stake = m_machine.gambleStake();
        m_machine.endDoubleUp(amount);
        if (!m_history.isEmpty())
            m_history.last().gambleResult = amount;
        addDoubleUp(qint64(amount) - stake);
        return MeterChange {};
    });
}

void MachineAccounts::addDoubleUp(qint64 change)
{
    m_play.allTime.addDoubleUp(change);
    m_play.session.addDoubleUp(change);
    // The plot's last point is the game's: it shows what its double-up made of it.
    m_play.history.amendLast(m_play.session);
}

bool MachineAccounts::resetStatistics()
{
    return change([&]() -> std::optional<MeterChange> {
        m_play.allTime = {};
        m_play.session = {};
        m_play.history.clear();
        return MeterChange {};
    });
}

void MachineAccounts::endSession()
{
    change([&]() -> std::optional<MeterChange> {
        m_play.open = false;
        return MeterChange {};
    });
}
