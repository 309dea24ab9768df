// SPDX-License-Identifier: MIT
#include "machine/witnesses.h"

#include "machine/machinestate.h"
#include "machine/machinestore.h"
#include "rules/gamerules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
using State = MeterFile::State;
using Meter = WitnessVerdict::Meter;

// What the last recorded game paid: the most a win held outside the balance can be in a file
// of the first format, which has no books figure for it.
qint64 lastPayout(const QList<GameRecord> &history)
{
    if (history.isEmpty())
        return 0;
    const GameRecord &r = history.last();
    return r.gambleResult ? *r.gambleResult : r.total;
}

// A file of the first format has no check value: it is believed where the meter files, written
// after it by the same old game, bear it out, and what it holds outside the balance is what its
// last game could have paid. With no credit meter file beside it nothing bears it out.
bool firstFormatHolds(const MachineSnapshot &s, const MeterReading &meters)
{
    const MeterTotals &b = *s.meters;
    const MeterFigures &m = meters.totals;
    if (meters.credits.state != State::Unsealed || meters.games.state == State::Damaged || m.in > b.in || m.out > b.out
        || m.played > b.played || m.won > b.won || m.games > b.games)
        return false;
    if (s.gamble) {
        const qint64 won = s.history.isEmpty() ? 0 : s.history.last().total;
        // Each guess at most quadruples the amount.
        return s.gamble->amount <= won << (2 * s.gamble->guesses) && s.uncollectedWin <= lastPayout(s.history);
    }
    return s.uncollectedWin <= lastPayout(s.history);
}

// Whether the file's figures agree with its own books.
bool agreesWithItsBooks(const MachineSnapshot &s, bool firstFormat)
{
    if (s.gameType == GameRules::GameTypePercent)
        return true;
    const MeterTotals &b = *s.meters;
    const qint64 held = s.uncollectedWin + (s.gamble ? s.gamble->amount : 0);
    return s.balance == std::clamp(b.balance(), MachineState::BalanceBottom, MachineState::BalanceTop)
           && (!b.held || held <= *b.held) && (firstFormat || !s.game || s.game->stake == b.stake);
}

// One meter file against sound books: its keys' figures as read, the books', and the books'
// before their last change.
Meter judgeMeter(const MeterFile &f, bool same, bool sameAsBefore, bool nothing, const MachineSnapshot &s, QString &why)
{
    const bool sealedFormat = s.format >= MachineStore::FirstWithSealedMeters;
    switch (f.state) {
    case State::Missing: return nothing ? Meter::InStep : Meter::Rewrite; // not written before its first change
    case State::Damaged: why = f.damage; return Meter::Damaged;
    case State::Unreadable: return Meter::InStep; // settled before: the start is retried
    case State::Unsealed:
        if (sealedFormat) {
            // This game wrote it with a check value: one without is an edit.
            why = QCoreApplication::translate("MachineAccounts", "%1 has no check value").arg(f.path.section(u'/', -1));
            return Meter::Damaged;
        }
        return Meter::Rewrite;
    case State::Sealed: break;
    }
    if (same)
        return Meter::InStep;
    if (f.change < s.meters->change && sameAsBefore)
        return Meter::Complete;
    why = QCoreApplication::translate("MachineAccounts", "%1 does not agree with the books in %2")
              .arg(f.path.section(u'/', -1), MachineStore::filePath().section(u'/', -1));
    return Meter::Damaged;
}
} // namespace

WitnessVerdict judgeWitnesses(const MachineSnapshot &s, const MeterReading &meters)
{
    WitnessVerdict v;
    using Record = WitnessVerdict::Record;
    if (!s.unreadable.isEmpty() || !meters.unreadable().isEmpty()) {
        v.record = Record::Retry;
        v.retryWhy = !s.unreadable.isEmpty()
                         ? QStringLiteral("%1: %2").arg(MachineStore::filePath().section(u'/', -1), s.unreadable)
                         : meters.unreadable();
        return v;
    }
    if (s.format > MachineStore::Format) {
        v.record = Record::Newer;
        return v;
    }
    const bool firstFormat = s.format == 1;
    if (s.format == 0) {
        // Missing: nothing to believe it by.
    } else if (!s.damage.isEmpty()) {
        v.machineWhy = s.damage;
    } else if (!s.meters || !(firstFormat ? firstFormatHolds(s, meters) : s.sealed)
               || !agreesWithItsBooks(s, firstFormat)) {
        v.machineWhy = QCoreApplication::translate("MachineAccounts", "it does not agree with the meter files");
    } else if (s.format < MachineStore::FirstWithSealedMeters && meters.anySealed()) {
        // Sealed meter files are written beside the current format only: this file was put back.
        v.machineWhy =
            QCoreApplication::translate("MachineAccounts", "it is of an older format than the meter files beside it");
    } else if (std::max(meters.credits.state == State::Sealed ? meters.credits.change : 0,
                        meters.games.state == State::Sealed ? meters.games.change : 0)
               > s.meters->change) {
        v.machineWhy = QCoreApplication::translate("MachineAccounts", "it is older than the meter files beside it");
    } else {
        v.record = Record::MachineFile;
        const MeterTotals &b = *s.meters;
        const MeterFigures &m = meters.totals;
        const MeterFigures before = b.before.value_or(b.figures());
        const bool creditsSame = m.in == b.in && m.out == b.out && m.played == b.played && m.won == b.won;
        const bool creditsBefore =
            m.in == before.in && m.out == before.out && m.played == before.played && m.won == before.won;
        const bool noCredits = b.in == 0 && b.out == 0 && b.played == 0 && b.won == 0;
        v.credits = judgeMeter(meters.credits, creditsSame, b.before && creditsBefore, noCredits, s, v.creditsWhy);
        v.games = judgeMeter(meters.games, m.games == b.games, b.before && m.games == before.games, b.games == 0, s,
                             v.gamesWhy);
        // Meter files of an older format: behind the books is a write a kill cut off, ahead of
        // them one made after a Machine.ini that a power cut lost.
        if (meters.credits.state == State::Unsealed && v.credits == Meter::Rewrite)
            v.credits = creditsSame                                                                  ? Meter::InStep
                        : (m.in <= b.in && m.out <= b.out && m.played <= b.played && m.won <= b.won) ? Meter::Complete
                                                                                                     : Meter::SetBack;
        if (meters.games.state == State::Unsealed && v.games == Meter::Rewrite)
            v.games = m.games == b.games ? Meter::InStep : m.games < b.games ? Meter::Complete : Meter::SetBack;
        return v;
    }
    // Each file as the state says, or not written yet; one of them at least there.
    const auto holds = [](const MeterFile &credits, const MeterFile &games, State state) {
        const auto fits = [&](const MeterFile &f) { return f.state == state || f.state == State::Missing; };
        return fits(credits) && fits(games) && (credits.state == state || games.state == state);
    };
    if (s.format == 0 && meters.damage().isEmpty() && meters.totals == MeterFigures {})
        v.record = Record::Nothing; // at most meters at 0: there is nothing to lose or to pay
    else if (holds(meters.credits, meters.games, State::Sealed))
        v.record = Record::Meters;
    else if (s.format >= 1 && s.format < MachineStore::FirstWithSealedMeters
             && holds(meters.credits, meters.games, State::Unsealed))
        v.record = Record::Meters; // an older game's files: its meter files had no check value yet
    else
        v.record = Record::Neither;
    return v;
}

MeterTotals sealedFigures(const MeterReading &meters)
{
    MeterTotals t;
    if (meters.credits.state == State::Sealed) {
        t.in = meters.totals.in;
        t.out = meters.totals.out;
        t.played = meters.totals.played;
        t.won = meters.totals.won;
        t.change = meters.credits.change;
    }
    if (meters.games.state == State::Sealed) {
        t.games = meters.totals.games;
        t.change = std::max(t.change, meters.games.change);
    }
    return t;
}
