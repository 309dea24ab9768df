// SPDX-License-Identifier: MIT
// Machine.ini's formats: how a file tells which one wrote it, and what reading each earlier
// one differs in. Pure functions of the parsed text and the format number, so every earlier
// format is read by the one reader with these differences and no others.
#pragma once

#include "machine/store/inicodec.h"

#include <QString>
#include <QStringList>

namespace StoredFormat {

// The format the game writes. Adding a stored figure is a row of the stored table and one
// more here.
constexpr int Current = 6;

// Which format wrote a file.
struct Told
{
    // 1 to Current, or above it for a newer game's file (which is not read further); -1 when
    // none can be told, and damage says why.
    int format = -1;
    QString damage;
};
// A Format figure since the fourth; before it, the check value came in the second format and
// the player's figures in the third.
Told of(const IniText &file);

// The sections a file of the format may hold.
QStringList sectionsOf(int format);

// What the format's check value covers: none in the first, the money's figures in the second
// and third, every byte of the file since the fourth.
enum class Check { None, MoneyFigures, WholeText };
Check checkOf(int format);

// Whether the session's points are kept in the plot file (since the fifth) rather than in
// [session] with the player's figures.
bool pointsApart(int format);

// Whether a file of the format is read for a figure first written in format since; in a file
// of an earlier one the figure reads as missing. The first format is told only by its lack of
// a check value, so its files have always been read for the figures the second added.
bool holds(int format, int since);

} // namespace StoredFormat
