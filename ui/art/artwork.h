// SPDX-License-Identifier: MIT
// Every picture of the game, rendered from the SVG files built into the program at the size
// it is shown at, and kept by picture and size.
#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "ui/art/trimmedimage.h"

#include <array>
#include <functional>

class QIcon;

// Picture ids (file assets/<id>.svg; logical size from its width/height attributes):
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
    // Reels 1 and 2 show the gold backdrop, the centre reel the split one, reels 4 and 5 silver.
    static Backdrop reelBackdrop(int reel)
    {
        return reel <= 2 ? Backdrop::Gold : reel == 3 ? Backdrop::Split : Backdrop::Silver;
    }

    // Every picture is rendered on first use, at the size asked for; make it after the
    // application object exists. Use from the user-interface thread only.
    Artwork();

    // A symbol 0..6 on its backdrop, 128 x 128, Format_RGB32: the logical reel picture's.
    const QImage &symbol(int symbol, Backdrop backdrop) const;
    // The same symbol rendered from its SVG at a screen size in device pixels; null for an
    // unknown symbol or an empty size.
    QImage symbol(int symbol, Backdrop backdrop, const QSize &size) const;
    // That picture on the gold or silver backdrop as the backdrop's colour and the rectangle the
    // symbol covers: what the reels show, where a screen's worth of symbols would otherwise hold
    // a third of plain backdrop. Null for the split backdrop, whose ground is two colours.
    TrimmedImage trimmedSymbol(int symbol, Backdrop backdrop, const QSize &size) const;

    // A picture by id at its logical size; a null pixmap for an unknown id. Every call for one
    // id hands out the same pixmap, so a copy can be traced back to its picture.
    QPixmap pixmap(const QString &id) const;
    QImage image(const QString &id) const;
    // A picture handed out by pixmap(), rendered from its SVG at a size in device pixels.
    // A pixmap that is not one of ours is scaled smoothly instead.
    QPixmap pixmap(const QPixmap &logical, const QSize &size) const;
    // The program's icon at the sizes a window's frame and task list show, from the disk like
    // every picture, so showing it needs neither the SVG library nor its icon plugin.
    QIcon windowIcon() const;
    // pixmap(logical, size) as a function an item can keep.
    std::function<QPixmap(const QPixmap &, const QSize &)> deviceSource() const;

    static QString symbolId(int symbol);             // "single-bar", "double-bar", ... "orange"
    static QColor backdropColour(Backdrop backdrop); // the solid colour (Split: its left half)
    // The first column of a split backdrop's right half in a picture that wide. Left of it a
    // symbol on the split backdrop is pixel for pixel the gold one, from it the silver one.
    static int splitColumn(int width) { return (width + 1) / 2; }

private:
    struct SizedKey
    {
        QString id;
        QSize size;
        friend bool operator==(const SizedKey &a, const SizedKey &b) { return a.id == b.id && a.size == b.size; }
        friend size_t qHash(const SizedKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.id, k.size.width(), k.size.height());
        }
    };
    // Pictures by id and size, at most a few sizes of one picture at a time: a resized window
    // asks for new sizes, and the old ones are let go.
    template<typename Picture> struct SizedPictures
    {
        const Picture *find(const SizedKey &key) const;
        void insert(const SizedKey &key, const Picture &picture);
        QHash<SizedKey, Picture> pictures;
        QList<SizedKey> order; // oldest first
    };
    // A picture of a size, kept; one rendered in an earlier run is read from the disk.
    QPixmap sized(const QString &id, const QString &svgPath, const QSize &size,
                  const std::function<QImage()> &render) const;

    mutable std::array<std::array<QImage, 7>, 3> m_symbols; // logical size, on first use
    mutable QHash<QString, QPixmap> m_pictures;             // logical size, rendered on first use
    mutable QHash<qint64, QString> m_idByKey;               // pixmap cache key -> id
    mutable SizedPictures<QPixmap> m_sized;
    mutable SizedPictures<TrimmedImage> m_trimmed;
};
