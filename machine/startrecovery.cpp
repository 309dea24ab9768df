// SPDX-License-Identifier: MIT
// The start's recovery: what the last run left is read, weighed and taken up.
#include "machine/machineaccounts.h"

#include "machine/logging.h"
#include "machine/settingsstore.h"
#include "machine/witnesses.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <tuple>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("MachineAccounts", text);
}
} // namespace

MachineAccounts::Recovered MachineAccounts::recover(Untrusted choice)
{
    m_recoveryPending = false;
    m_untrusted = false;
    // Worked out on a copy of the state and put in place only once stored.
    GameState next = state();
    const MachineSnapshot s = m_file.load();
    const MeterReading meters = MeterFiles::read();
    const WitnessVerdict verdict = judgeWitnesses(s, meters);
    using Record = WitnessVerdict::Record;
    using Meter = WitnessVerdict::Meter;
    Recovered found;
    const auto refuse = [&](const QString &why) {
        // Nothing is written until a start can take up what it finds; it tries again.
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
        kept = StoreFile::keepCopy(path, error);
        if (!kept.isEmpty())
            m_kept.insert(path, kept);
        return !kept.isEmpty() || !QFileInfo::exists(path);
    };
    bool store = false;
    // The file is not believed: the game goes on from these books alone, with nothing held
    // outside the balance, no history and a new session.
    const auto startFrom = [&](const MeterTotals &books) {
        next.history.clear();
        next.play = {};
        next.play.beginSession(QDateTime::currentDateTimeUtc());
        next.books = books;
        Ledger::setGameType(next.machine, GameRules::GameTypeCredits);
        Ledger::restoreCredits(next.machine, books.balance(), 0);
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
        const MeterTotals sealed = sealedFigures(meters);
        MeterTotals books = keepMeters ? sealed : MeterTotals {};
        books.change = sealed.change; // the numbering goes on past the old files'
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
        next.history = s.history;
        next.play = s.play;
        // A run that ended in order closed its session: this one begins a new one.
        if (!next.play.open)
            next.play.beginSession(QDateTime::currentDateTimeUtc());
        next.books = *s.meters;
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

        Ledger::setGameType(next.machine, s.gameType);
        MachineState::Figures &f = next.machine;
        const bool credits = f.isCredits();
        Ledger::restoreCredits(f, s.balance, s.uncollectedWin);
        std::optional<GameInFlight> game = s.game;
        if (game && s.format == 1) {
            // A game of the first format is handed back at its lines x bet: its file has no
            // check value to vouch for its stops.
            if (credits) {
                Ledger::restoreCredits(f, f.balance + game->stake, f.uncollectedWin);
                next.books.won = addSaturated(next.books.won, game->stake);
            }
            found.notices << tr("An interrupted game was refunded: %1 credits").arg(game->stake);
            game.reset();
            store = true;
        }
        if (s.gamble && !game) {
            // Settled as taken at the amount then at stake; no card is drawn for it. Its game
            // ended normally, so its record is not marked as finished after an interruption.
            Ledger::restoreCredits(f, f.balance, f.uncollectedWin + (credits ? s.gamble->amount : 0));
            if (!next.history.isEmpty()) {
                next.history.last().gambleResult = s.gamble->amount;
                Ledger::addDoubleUp(next.play, qint64(s.gamble->amount) - next.history.last().total);
            }
            found.gambleSettled = true;
            store = true;
        } else if (!game && s.offer > 0 && !next.history.isEmpty() && next.history.last().total == s.offer
                   && !next.history.last().gambleResult && credits && s.uncollectedWin >= s.offer) {
            // The double-up offer that stood when the run ended stands again.
            Ledger::restoreOffer(f, s.offer);
        }
        // A file of an older format is written again in the current one.
        store = store || s.format != MachineStore::Format;
        found.game = game;
        next.game = game; // still in flight until it has been finished
        // What the meter files hold now, so that only a change is written to them.
        if (verdict.credits == Meter::InStep && verdict.games == Meter::InStep)
            m_file.meterFiles().heldAre(meters.totals);
        break;
    }
    case Record::Nothing:
        // Nothing stored yet: the first run.
        static_cast<MeterFigures &>(next.books) = meters.totals;
        m_file.meterFiles().heldAre(meters.totals);
        next.play.beginSession(QDateTime::currentDateTimeUtc());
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
    // The stake in flight and what is held outside the balance, as the state found has them.
    next.books = Ledger::booked(next, {});
    // A clean start changes nothing, and writes nothing before the first frame.
    if (store) {
        m_file.meterFiles().forget(); // every meter file is written to the books' figures
        if (!commit(next)) {
            // Nothing found is taken up until it is stored: a retry starts again from the files.
            // What they hold is shown meanwhile (a read-only folder): nothing can move while the
            // start waits, and a game in flight waits for the store before it spins.
            m_recoveryPending = true;
            if (!next.game) {
                m_machine.adopt(next);
                showMeters(next.books);
            }
            return {};
        }
    } else {
        m_machine.adopt(next);
        showMeters(next.books);
    }
    // A folder that cannot be written is told at once: the figures are shown, nothing moves.
    if (canMoveMoney())
        storeResult(StoreFile::folderProblem(MachineStore::folder()));
    found.adopted = true;
    return found;
}
