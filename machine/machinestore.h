// SPDX-License-Identifier: MIT
// The machine's own stored file: what the player holds, the game and the double-up in
// flight, the meters as they stood after the last change, and the last ten games.
#pragma once

#include "machine/gamerecord.h"
#include "machine/playfigures.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// A game whose stake is taken and whose win is not paid yet.
struct GameInFlight
{
    qint32 stake = 0;
    int lines = 1;
    int bet = 1;
    std::array<int, 5> stops {}; // the start stop drawn for each reel, 1..20
};

// A win in the double-up: the amount at stake now and how many guesses were made.
struct GambleInFlight
{
    qint32 amount = 0;
    qint32 guesses = 0;
};

// The four credit meters and the games count as they stand after a change. Written with the
// machine's state before the meter files, so a write the meter files missed can be completed.
// The books also record the stake of the game in flight and what the player holds outside
// the balance (the uncollected win and any amount in a double-up), so a hand edit of those
// figures is found at the next start.
struct MeterTotals
{
    qint64 in = 0;
    qint64 out = 0;
    qint64 played = 0;
    qint64 won = 0;
    qint64 games = 0;
    qint64 stake = 0;
    std::optional<qint64> held;

    // What the books say the balance is: in - out - played + won.
    qint64 balance() const { return in - out - played + won; }
    friend bool operator==(const MeterTotals &, const MeterTotals &) = default;
};

struct MachineSnapshot
{
    int gameType = 0;
    qint64 balance = 0;
    qint64 uncollectedWin = 0;
    std::optional<GameInFlight> game;
    std::optional<GambleInFlight> gamble;
    std::optional<MeterTotals> meters;
    QList<GameRecord> history; // newest last, at most HistorySize
    qint32 offer = 0;          // the double-up offer that stood (its stake), 0 when none
    // The player's figures and session. Not money: they have a check value of their own, and
    // figures that fail it or make no sense are read as none (and logged), never touching
    // the figures above.
    PlayRecord play;

    // load(): whether the file's check value fits it. Since the fourth format it covers every
    // byte of the file; in the second and third, the money's figures.
    bool sealed = false;
    // load(): the format that wrote the file (1 the first, MachineStore::Format the current
    // one; above it, a newer game's, which is not read), 0 when there is no file, -1 when
    // no format can be told.
    int format = 0;
    // load(): why the session's plot could not be read (it starts afresh); empty when it
    // could, or when there is none.
    QString plotDamage;
    // load(): why the file cannot be believed (a figure that is not whole, a section or a
    // check value missing or added, a check value that does not fit); empty when it can.
    QString damage;
};

// The meter files as a witness of the books: their figures, and whether they can be read
// as the game wrote them.
struct MeterReading
{
    MeterTotals totals;
    bool present = false; // a meter file exists
    QString damage;       // why a figure cannot be believed; empty when all can
    QStringList damaged;  // the files that hold such figures
};

class MachineStore
{
public:
    static constexpr int HistorySize = 10;
    // The format the game writes Machine.ini in. Older ones are read and written again in it;
    // a newer one is refused and left alone.
    static constexpr int Format = 5;
    // No file the game writes comes near this; a larger one is damaged and not read.
    static constexpr qint64 MaxFileSize = qint64(1) << 20;
    static inline const QString Application = QStringLiteral("Machine");
    // Wins held back at the balance's top add up past the 32-bit limit; this keeps a damaged
    // figure from overflowing the sums made of it.
    static constexpr qint64 HeldTop = qint64(1) << 48;

    // $XDG_CONFIG_HOME/farrowind/Machine.ini
    static QString filePath();
    // The session's plot beside it: $XDG_CONFIG_HOME/farrowind/Plot.log
    static QString plotPath();
    // The folder that holds it, the meter files and the lock.
    static QString folder();

    // How long a write lasts once it is done. FileAndFolder: through a power cut. File: a power
    // cut may leave the file it replaced, never a part of either. None: through a kill, which
    // leaves what the system was handed; a power cut may leave anything.
    enum class Sync { FileAndFolder, File, None };

    // Replaces the whole file at once: written to a file beside it, synced, renamed over it,
    // and the folder synced when sync asks for it, so a power cut leaves either the old file or
    // the new one and the meter files written after it never get ahead of it. True when the file holds the snapshot; error()
    // says why any step failed (a warning is logged), which can be after the rename: the
    // folder's sync.
    bool save(const MachineSnapshot &snapshot, Sync sync = Sync::FileAndFolder);
    // The meter files as the books give them: Ostravel.ini when credits, Games.ini when games.
    // They are the books' second witness against damage and edits, not against a power cut,
    // which Machine.ini outlasts: each is replaced whole without a sync, and one that a power
    // cut left behind is completed from Machine.ini at the next start. False, with error() set,
    // when either could not be written.
    bool saveMeters(const MeterTotals &books, bool credits, bool games);
    // The folder is made the first time a store needs it, and never again: one deleted while
    // the game runs makes every write fail, and no second copy can take a lock in a new one.
    void makeFolder();
    QString error() const { return m_error; }

    // Keeps a copy of a damaged file beside it under a dated name before anything replaces
    // it; the name kept, or empty with error set.
    static QString keepCopy(const QString &path, QString &error);
    // The meter files, read strictly as the witness of the books.
    static MeterReading readMeters();

    // What the file holds, which format wrote it, and whether it can be believed: damage says
    // why not (and is logged). A file from a newer format is not read past its format.
    // Whatever the file says: the game type is 0 or -1; the balance is held within the 32-bit limits;
    // the uncollected win is 0 to HeldTop; a game in flight
    // has 1, 3, 5, 7 or 10 lines, a bet of 1, 2, 5, 10 or 20, the stake lines x bet and stops
    // 1..20, or it is dropped; a double-up in flight has an amount of 0 or more and 0 to 5
    // guesses; the history holds at most HistorySize games, each with such lines, bet and
    // stops and no negative win or amount.
    // In the current format the session's points are read from the plot file, which must be
    // of the same session; points ahead of the session's figures (stored before a change that
    // a kill cut off) are dropped.
    MachineSnapshot load();

    // The session's points, kept apart from the money: each game adds its own point to the end
    // of the plot file, with no sync (a power cut may take the last points, never a credit).
    // The file is written whole, and synced, only when it does not end in the points before
    // these: a new session, statistics reset, a full plot thinned out. A plot that cannot be
    // written is logged and written whole at the next try; play goes on.
    void savePlot(const PlayRecord &play);

private:
    // The check value of the second and third formats: the money's figures.
    static QString moneySeal(const MachineSnapshot &snapshot);
    void loadPlot(PlayRecord &play, QString &damage);

    QString m_error;
    bool m_folderMade = false;
    // What the plot file holds, as this store last wrote or read it; none when it is to be
    // written whole.
    struct Plotted
    {
        QDateTime started;
        qint64 stride = 1;
        QList<PlayHistory::Point> points;
        QByteArray check; // of its last line
    };
    std::optional<Plotted> m_plot;
};
