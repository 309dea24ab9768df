// SPDX-License-Identifier: MIT
// Every picture of the game, rendered once from the SVG files built into the program.
#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>

// Picture ids (file assets/<id>.svg, rendered at the size in its width/height attributes):
//   symbols, 128 x 128, drawn over one of three backdrops: see symbol()
//   bet1 bet2 bet5 bet10 bet20 and betN-sel            80 x 50  bet buttons, red / yellow
//   lines1 lines3 lines5 lines7 lines10 and linesN-sel 80 x 50  lines buttons, red / yellow
//   autoplay autoplay-stop                              80 x 33
//   doubleup                                           100 x 72
//   scorecard quit                                      80 x 28
//   menu                                                73 x 19
//   plate1..plate10 (enabled), plate1-off..plate10-off  35 x 42  line 8 blue, others green
//   dollar-plate                                       150 x 50  "$1 = 20 Credits"
//   card-spades card-clubs card-hearts card-diamonds card-back  141 x 200
//   suit-spades suit-clubs suit-hearts suit-diamonds    29 x 29  history pictures
//   history-strip                                      758 x 24
//   guess-red 142 x 35, guess-black 142 x 33, guess-heart guess-diamond guess-spade guess-club 63 x 33,
//   take-win 185 x 41
//   arrow-up arrow-down                                 30 x 15
class Artwork
{
public:
    enum class Backdrop { Gold, Split, Silver };

    // Renders the symbols; call once after the application object exists. Other pictures are
    // rendered on first use. Use from the user-interface thread only.
    Artwork();

    // A symbol 0..6 on its backdrop, 128 x 128, Format_RGB32.
    const QImage &symbol(int symbol, Backdrop backdrop) const;
    // A picture by id at its own size; a null pixmap for an unknown id.
    QPixmap pixmap(const QString &id) const;
    QImage image(const QString &id) const;

    static QString symbolId(int symbol); // "single-bar", "double-bar", ... "orange"
    static QColor backdropColour(Backdrop backdrop); // the solid colour (Split: its left half)

private:
    std::array<std::array<QImage, 7>, 3> m_symbols;
    mutable QHash<QString, QImage> m_pictures; // rendered on first use
};
