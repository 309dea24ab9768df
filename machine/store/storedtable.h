// SPDX-License-Identifier: MIT
// What Machine.ini stores of the money and what is in flight, a row a figure: its section and
// key, the field of the snapshot that holds it, how many whole numbers it is written as, the
// limits it is read within, whether a file must have it, the first format that wrote it and
// whether the second and third formats' check value covers it. Writing, reading, the required
// keys and that check value all come from the rows (storedtable.cpp), so a new stored figure is
// one row and a new format number (StoredFormat::Current). The history and the player's
// figures are records of their own (StoredRecords).
#pragma once

#include "machine/store/inicodec.h"
#include "machine/store/storedstate.h"

#include <QStringList>

#include <limits>
#include <span>
#include <variant>

namespace StoredTable {

// Written in this order, [machine] first.
enum class Section { Machine, Game, Gamble, Books };

// When a figure is written, and what a file without it reads as.
enum class Presence {
    Required, // always written; a file without it is damaged
    Always,   // always written; without it, 0 (a list: none, which is outside any limits)
    WhenSet,  // written only when it holds something (above 0, or set); without it, none
    Derived,  // written and never read: reading works it out from the section's other figures
};

// What a figure outside its limits does. The section names the damage.
enum class Outside {
    Clamp,       // it is held within them (the first of its choices), without a word
    Damage,      // the file is damaged; the figure stays as it reads
    DamageClamp, // the file is damaged, and the figure is held within them
    DropSection, // the file is damaged, and the section reads as none
    NotWhole,    // a list of the wrong length: the file is damaged as by a figure that is not whole
};

struct Limits
{
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    std::span<const int> choices {}; // when there are any, no other figure is within the limits
};

// The field a figure is held in. Each kind of field once: qint32 is int.
using Field = std::variant<int MachineSnapshot::*, qint64 MachineSnapshot::*, int GameInFlight::*,
                           std::array<int, 5> GameInFlight::*, int GambleInFlight::*, qint64 MeterTotals::*,
                           std::optional<qint64> MeterTotals::*, std::optional<MeterFigures> MeterTotals::*>;

struct Figure
{
    Section section;
    const char *key;
    Field field;
    int count; // whole numbers: 1, or a list of that many joined by blanks
    Limits limits;
    Outside outside;
    Presence presence;
    int since;         // the first format that writes it
    bool moneyChecked; // the second and third formats' check value covers it
};

// Every figure, in the order written.
std::span<const Figure> figures();
// A section's name in the file.
QString nameOf(Section section);

// The sections the snapshot holds, with their figures, as the current format writes them.
void write(IniText &file, const MachineSnapshot &s);
// The damage of a file without a section it must have.
void requireSections(const IniText &file);
// The figures of a file of the format, into s: each read, then each required one looked for,
// then each held to its limits: the order a file's first damage has always been told in.
// A section the file does not have is none in s (the machine's own figures are read all the
// same, as 0).
void read(IniText &file, int format, MachineSnapshot &s);
// The figures the money's check value of the second and third formats covers, in order, each
// section after the first named before its figures; a figure that is not set counts as -1.
QStringList moneyFigures(const MachineSnapshot &s);

} // namespace StoredTable
