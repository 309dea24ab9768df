// SPDX-License-Identifier: MIT
// The start's one decision: Machine.ini and the meter files are two witnesses of the same
// books, and how each stands settles which is the record and what becomes of the other.
#pragma once

#include "machine/store/meterfiles.h"
#include "machine/store/storedstate.h"

#include <QString>

struct WitnessVerdict
{
    enum class Record {
        Nothing,     // nothing stored yet: the first run
        MachineFile, // Machine.ini is believed; the meter files follow its books
        Meters,      // Machine.ini is not: the balance is what the meter files give
        Neither,     // nothing can be believed: the player chooses
        Retry,       // a file could not be read just now: nothing is decided or written
        Newer,       // Machine.ini is a newer game's: left alone, play stays stopped
    };
    // What becomes of a meter file when Machine.ini is the record.
    enum class Meter {
        InStep,
        Complete, // one change behind (a kill between the two writes), or behind in an older format
        SetBack,  // ahead of the books of an older format: written after a Machine.ini a power cut lost
        Rewrite,  // missing, or of an older format: written from the books
        Damaged,  // kept under a dated name, told, and written again from the books
    };
    Record record = Record::Nothing;
    Meter credits = Meter::InStep;
    Meter games = Meter::InStep;
    QString machineWhy; // why Machine.ini is not believed, for the player; empty when it is missing
    QString creditsWhy; // why a meter file is damaged
    QString gamesWhy;
    QString retryWhy; // what could not be read
};

// Pure: the files as read in, the decision out.
WitnessVerdict judgeWitnesses(const MachineSnapshot &file, const MeterReading &meters);

// The meter files' figures that pass their check value, the others 0: what the player keeps
// when choosing the meters' figures where neither witness can be believed.
MeterTotals sealedFigures(const MeterReading &meters);
