// SPDX-License-Identifier: MIT
// How Machine.ini holds what is not money: the last games, and the player's figures and
// session with a check value of their own.
#pragma once

#include "machine/gamerecord.h"
#include "machine/playfigures.h"
#include "machine/store/inicodec.h"

#include <array>
#include <optional>

namespace StoredRecords {
// Five start stops, each 1..20, or none.
std::optional<std::array<int, 5>> stopsFrom(const QList<qint64> &values);
bool isLineChoice(qint64 lines);
bool isBetChoice(qint64 bet);

// One game of the history under prefix ("3/"), in the current section.
void writeRecord(IniText &file, const QString &prefix, const GameRecord &r);
// None, and the file damaged, when the game makes no sense.
std::optional<GameRecord> readRecord(const IniText &file, const QString &prefix);

// A point of the session's plot as one text, and back.
QString pointText(const PlayHistory::Point &p);
std::optional<PlayHistory::Point> pointFrom(const QString &text);

// The [figures] and [session] sections, with their check value.
void writePlay(IniText &file, const PlayRecord &play);
// The stored figures and session, or none when they are missing, fail their check value or
// make no sense (logged; the money is not touched). pointsApart: the session's points are in
// the plot file; before that format they were stored in [session] too.
PlayRecord readPlay(const IniText &file, const QString &fileName, bool pointsApart);
} // namespace StoredRecords
