// SPDX-License-Identifier: MIT
// The meter files, the books' second witness: Ostravel.ini ([meters] CredIn, CredOut,
// CredPlayed, CredWon) and Games.ini ([Farrowind] GamesPlayed). Each carries the number of the
// books' change it was written at and a check value of every byte before it.
#pragma once

#include "machine/store/storedstate.h"

#include <QString>
#include <QStringList>

#include <optional>

// One meter file as the start finds it.
struct MeterFile
{
    enum class State {
        Missing,
        Sealed,     // as this game writes it: its check value fits
        Unsealed,   // as games before the check value wrote it: every key, every figure whole
        Damaged,    // anything else: it is never paid from
        Unreadable, // the system could not read it just now: not damage
    };
    State state = State::Missing;
    QString path;
    QString damage;    // why it is Damaged or Unreadable
    qint64 change = 0; // Sealed: the books' change it was written at
    bool readable() const { return state == State::Sealed || state == State::Unsealed; }
};

struct MeterReading
{
    MeterFigures totals; // as read from the files that can be read (0 for the others)
    MeterFile credits;   // Ostravel.ini
    MeterFile games;     // Games.ini

    bool present() const
    {
        return credits.state != MeterFile::State::Missing || games.state != MeterFile::State::Missing;
    }
    bool anySealed() const
    {
        return credits.state == MeterFile::State::Sealed || games.state == MeterFile::State::Sealed;
    }
    // The first reason a file is damaged or unreadable; empty when none is.
    QString damage() const;
    QString unreadable() const;
    // The files that are damaged.
    QStringList damaged() const;
};

class MeterFiles
{
public:
    static QString creditsPath();
    static QString gamesPath();

    static MeterReading read();

    // Writes each file whose figures are not what it holds already, at the books' change;
    // false, with error() set, when one could not be written. Each is replaced whole without a
    // sync: Machine.ini, written and synced before them, outlasts a power cut for them.
    bool write(const MeterTotals &books);
    QString error() const { return m_error; }
    // What the files hold, as the start found them in step with the books.
    void heldAre(const std::optional<MeterFigures> &figures) { m_held = figures; }
    // What they hold is not known: the next write writes both.
    void forget() { m_held.reset(); }

private:
    QString m_error;
    std::optional<MeterFigures> m_held;
};
