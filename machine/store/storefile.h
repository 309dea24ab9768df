// SPDX-License-Identifier: MIT
// The stored files' one way to the disk: a file read whole, replaced whole, added to, or kept
// under a dated name, never through a link planted at its name and never into a file that
// has a second name.
#pragma once

#include <QByteArray>
#include <QString>

namespace StoreFile {

// How long a write lasts once it is done. FileAndFolder: through a power cut. File: a power
// cut may leave the file it replaced, never a part of either. None: through a kill, which
// leaves what the system was handed; a power cut may leave anything.
enum class Sync { FileAndFolder, File, None };

// What reading a stored file found.
struct Reading
{
    enum class Kind {
        Missing,    // nothing at the name
        Read,       // bytes holds the whole file
        TooLarge,   // larger than the limit: no file the game writes, so damage
        NotAFile,   // a link or a folder at the name: damage
        Unreadable, // the system could not read it just now (EIO, EACCES, ENOMEM, ...): not damage
    };
    Kind kind = Kind::Missing;
    QByteArray bytes;
    QString error; // the system's reason, for NotAFile and Unreadable
};
Reading read(const QString &path, qint64 limit);

// Replaces the whole file at once: written to path.new (made afresh), synced as sync asks,
// renamed over path, and the folder synced, so a power cut leaves the old file or the new one
// and whatever is written after it never gets ahead of it. Refused when path is a link. Returns the system's reason when a step failed; renamed says whether path
// holds the bytes, which it can even then (the folder's sync failed after the rename).
QString replace(const QString &path, const QByteArray &bytes, bool &renamed, Sync sync);

// Adds bytes to the end of an existing file of the game's own, never one with a second name
// (the bytes would land in someone else's file too); the reason when it could not.
QString append(const QString &path, const QByteArray &bytes);

// Keeps a damaged file (or whatever is at its name) under a dated name beside it before
// anything replaces it; the name kept, or empty with error set.
QString keepCopy(const QString &path, QString &error);

// Why files in folder cannot be written now, without writing anything: empty when they can.
QString folderProblem(const QString &folder);
// Why a write there fails now, as the system says it ("Permission denied", "No space left on
// device"), found by trying: a byte written and synced in a probe file of its own, or file
// (in folder) found read-only. Empty when a file can be written there.
QString writeProblem(const QString &folder, const QString &file = {});

// Every file operation of the store (a file written and synced, a rename, a folder synced)
// passes here once it is done. A test can stop the program after any one of them, to show
// that a run cut off at that point loses and doubles nothing.
using CutOff = void (*)(int count);
// cutOff is called after every operation with the number done so far; nullptr for none.
void setCutOff(CutOff cutOff);
void done();

// The system's words for an errno value.
QString systemError(int error);

} // namespace StoreFile
