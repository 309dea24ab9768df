// SPDX-License-Identifier: MIT
// The scorecard's 800 x 600 pay table picture, drawn from the symbol pictures and priced by the
// rules themselves, so the card can never disagree with what the machine pays.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <array>

class Artwork;

namespace PayTablePicture {

// Where things are on the picture.
constexpr QSize Size {800, 600};
constexpr QRect Panel {168, 36, 420, 500};          // x 168..587, y 36..535
constexpr QRect Header {168, 36, 420, 47};          // y 36..82
constexpr QRect AllLinesColumn {388, 83, 100, 354}; // x 388..487, down to the boxes
constexpr QRect Line8Column {488, 83, 100, 354};    // x 488..587
constexpr QRect GoldBox {168, 437, 210, 99};        // y 437..535
constexpr QRect SilverBox {378, 437, 210, 99};

// One row of the card: a combination read from the line's outer reel, and its pays.
struct Row
{
    enum class Shows { Three, AnyBars, PairThenSymbolOrBar, Pair, One };
    Shows shows;
    int symbol;   // the symbol shown (a bar kind for Three; unused for AnyBars)
    int allLines; // pay per credit bet on any line
    int line8;    // pay on pay line 8

    // The figures as printed; line 8 gets its own only where it pays more.
    QString allLinesText() const { return QString::number(allLines); }
    QString line8Text() const { return line8 == allLines ? QStringLiteral("\u2014") : QString::number(line8); }
};

// The nine rows, top to bottom, priced with the game's own line evaluation.
std::array<Row, 9> rows();

// Row r's band on the picture, 0 = top.
QRect rowBand(int r);

// The picture at its logical size, or drawn afresh at a larger size for the screen.
QImage compose(const Artwork &art, const QSize &size = Size);

} // namespace PayTablePicture
