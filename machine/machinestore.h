// SPDX-License-Identifier: MIT
// The machine's own stored file: what the player holds, the game and the double-up in
// flight, the meters as they stood after the last change, and the last ten games; with it
// the meter files and the session's plot, each written through the store's one way to disk.
#pragma once

#include "machine/store/meterfiles.h"
#include "machine/store/plotlog.h"
#include "machine/store/storedformat.h"
#include "machine/store/storedpaths.h"
#include "machine/store/storedstate.h"
#include "machine/store/storefile.h"

#include <QString>

class MachineStore
{
public:
    static constexpr int HistorySize = 10;
    // The format the game writes Machine.ini in. Older ones are read and written again in it;
    // a newer one is refused and left alone. The sixth is the first beside sealed meter files.
    static constexpr int Format = StoredFormat::Current;
    static constexpr int FirstWithSealedMeters = 6;
    static constexpr qint64 MaxFileSize = StoreLimits::MaxFileSize;
    static inline const QString Application = QStringLiteral("Machine");
    static constexpr qint64 HeldTop = StoreLimits::HeldTop;

    // $XDG_CONFIG_HOME/farrowind/Machine.ini
    static QString filePath() { return StoredPaths::iniFile(Application); }
    // The session's plot beside it: $XDG_CONFIG_HOME/farrowind/Plot.log
    static QString plotPath() { return PlotLog::path(); }
    // The folder that holds it, the meter files and the lock.
    static QString folder() { return StoredPaths::folder(); }

    using Sync = StoreFile::Sync;

    // Replaces the whole file at once (StoreFile::replace), and the folder synced when sync
    // asks for it, so the meter files written after it never get ahead of it. True when the
    // file holds the snapshot; error() says why any step failed (a warning is logged), which
    // can be after the rename: the folder's sync.
    bool save(const MachineSnapshot &snapshot, Sync sync = Sync::FileAndFolder);
    // The meter files as the books give them, each only when its figures changed. False, with
    // error() set, when one could not be written.
    bool saveMeters(const MeterTotals &books);
    MeterFiles &meterFiles() { return m_meters; }
    // The folder is made the first time a store needs it, and never again: one deleted while
    // the game runs makes every write fail, and no second copy can take a lock in a new one.
    void makeFolder();
    QString error() const { return m_error; }

    // What the file holds, which format wrote it, and whether it can be believed: damage says
    // why not (and is logged), unreadable that the system could not read it just now. A file
    // from a newer format is not read past its format.
    // Whatever the file says: the game type is 0 or -1; the balance is held within the 32-bit
    // limits; the uncollected win is 0 to HeldTop; a game in flight has 1, 3, 5, 7 or 10 lines,
    // a bet of 1, 2, 5, 10 or 20, the stake lines x bet and stops 1..20, or it is dropped; a
    // double-up in flight has an amount of 0 or more and 0 to 5 guesses; the history holds at
    // most HistorySize games, each with such lines, bet and stops and no negative win or amount.
    // Since the fifth format the session's points are read from the plot file, which must be
    // of the same session.
    MachineSnapshot load();

    // The session's points, kept apart from the money (PlotLog::save).
    void savePlot(const PlayRecord &play) { m_plot.save(play); }

private:
    QString m_error;
    bool m_folderMade = false;
    PlotLog m_plot;
    MeterFiles m_meters;
};
