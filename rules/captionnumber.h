// SPDX-License-Identifier: MIT
// Numbers as the player sees them and the stored files hold them: written as plain digits,
// read from decimal text (a stored figure, or a caption a test reads back).
#pragma once

#include <QString>
#include <QStringView>

namespace CaptionNumber {

// The number at the start of the text, blanks before it skipped; text that does not begin
// with a number reads as 0. Accepts a sign, a decimal point and an exponent.
double value(QStringView text);

// Nearest whole number, an exact half going to the even neighbour, held within 32 bits
// (NaN reads as 0) so a damaged figure can never wrap a sum.
qint32 toInt32(double v);

// Same rounding into 64 bits, for sums that must be checked before they are stored.
qint64 toInt64(double v);

// Plain decimal text: digits, a leading minus when negative, nothing else.
QString text(qint64 n);
// The same with a plus in front of a positive number, as a gain or loss is written.
QString signedText(qint64 n);

// A double as the shortest text with at most 15 significant digits ("95.2380952380952").
QString text(double v);

// True when the text holds nothing but one number (blanks around it allowed).
bool isNumber(QStringView text);

} // namespace CaptionNumber
