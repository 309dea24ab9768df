// SPDX-License-Identifier: MIT
#include "ui/screens/paytablepicture.h"

#include "rules/lineevaluator.h"
#include "ui/art/artwork.h"
#include "ui/art/devicepixels.h"
#include "ui/stage/stageitems.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace PayTablePicture {

namespace {
using namespace Symbol;

// Paints the pay table in fixed 800 x 600 coordinates and lets the painter's scale carry it to the
// size asked for. compose lays the grounds first, then the header, the nine rows, the column
// edges, the direction boxes and the rim, so later strokes lie on top. For each row, rowBand gives
// the strip, drawCombination fills its left part, and the figures priced in rows() go into the two
// pay columns. The helpers leave their pen, brush or font on the painter, so each piece of drawing
// sets what it needs first.
const QColor HeaderGreen(0x0b, 0x6e, 0x2a);
const QColor LeftGreen(0x12, 0x85, 0x36);
const QColor YellowGreen(0xa8, 0xd0, 0x3c);
const QColor Teal(0x0e, 0x7c, 0x80);
const QColor RowLine(0x05, 0x3d, 0x17);
const QColor Gold(0xff, 0xd7, 0x3a);
const QColor Silver(0xf4, 0xf4, 0xf4);

constexpr int SymbolSide = 34;
constexpr int SmallSide = 22;
// Three symbols start at x 186, 226 and 266, and the last ends at 300, well before the pay column
// at 388.
constexpr int ComboLeft = 186;
constexpr int ComboStep = 40;

// Draws the text twice, the translucent dark copy first so that the coloured one covers it. It
// uses the painter's current font, which the caller must set beforehand.
void drawShadowedText(QPainter &p, const QRectF &box, int flags, const QString &text, const QColor &colour)
{
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(box.translated(1.5, 1.5), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

void drawSymbol(QPainter &p, const Artwork &art, int symbol, const QRect &box)
{
    // The reel picture itself, framed like a reel window. Scaled beforehand to the pixels it
    // covers: an image averaged down from 128 pixels keeps its fine lines, where a painter's
    // filter would not; above 128 pixels the drawing itself is rendered at that size.
    const QRect device = DevicePixels::map(p, QRectF(box));
    // When the box maps to no device pixels, the picture is made at the box's logical size and
    // drawn through the painter's own transform.
    const QSize size = device.isEmpty() ? box.size() : device.size();
    const QImage &logical = art.symbol(symbol, Artwork::Backdrop::Gold);
    // At scale 1 a 34 pixel box is averaged down from the 128 pixel picture. At scale 4 it covers
    // 136 pixels, more than the picture has, so the artwork renders it at that size instead of
    // stretching it.
    const QImage picture = size.width() <= logical.width()
                               ? logical.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               : art.symbol(symbol, Artwork::Backdrop::Gold, size);
    if (device.isEmpty())
        p.drawImage(box.topLeft(), picture);
    else
        DevicePixels::draw(p, device.topLeft(), picture, picture.rect());
    p.setPen(QPen(QColor(0x1a, 0x1a, 0x1a), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset centres the one pixel pen on the box's outermost pixels, so at scale 1
    // the frame neither blurs nor spills outside.
    p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
}

// A plate that stands for any of the three bars.
void drawAnyBarPlate(QPainter &p, const QRectF &box, bool twoLines)
{
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, QColor(0x3a, 0x3a, 0x3a));
    face.setColorAt(1, QColor(0x0c, 0x0c, 0x0c));
    p.setPen(QPen(Gold, 1.2));
    p.setBrush(face);
    // The inset is half the pen's width of 1.2, which keeps the gold border inside the box.
    p.drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 4, 4);
    p.setFont(GameFont::sans(twoLines ? 6.5 : 6, true));
    p.setPen(Gold);
    p.drawText(box, Qt::AlignCenter,
               twoLines ? QCoreApplication::translate("PayTablePicture", "ANY\nBAR")
                        : QCoreApplication::translate("PayTablePicture", "ANY BAR"));
}

void drawCombination(QPainter &p, const Artwork &art, const Row &row, const QRect &band)
{
    // Whole pixels keep the small pictures crisp.
    const int top = band.top() + (band.height() - SymbolSide) / 2;
    const auto slot = [&](int i) { return QRect(ComboLeft + i * ComboStep, top, SymbolSide, SymbolSide); };
    switch (row.shows) {
    case Row::Shows::Three:
        for (int i = 0; i < 3; ++i)
            drawSymbol(p, art, row.symbol, slot(i));
        break;
    // The row's symbol is not looked at here; the plates stand for a mix of bars.
    case Row::Shows::AnyBars:
        for (int i = 0; i < 3; ++i)
            drawAnyBarPlate(p, slot(i), true);
        break;
    // The third place offers a choice, so it holds a small symbol, a slash and a small bar plate.
    // From x 266 they take 22, 16 and 52 pixels and end at 356, still clear of the pay column at
    // 388.
    case Row::Shows::PairThenSymbolOrBar: {
        drawSymbol(p, art, row.symbol, slot(0));
        drawSymbol(p, art, row.symbol, slot(1));
        const int x = ComboLeft + 2 * ComboStep;
        const int smallTop = band.top() + (band.height() - SmallSide) / 2;
        drawSymbol(p, art, row.symbol, QRect(x, smallTop, SmallSide, SmallSide));
        p.setFont(GameFont::sans(13, true));
        drawShadowedText(p, QRectF(x + SmallSide, band.top(), 16, band.height()), Qt::AlignCenter, QStringLiteral("/"),
                         Qt::white);
        drawAnyBarPlate(p, QRectF(x + SmallSide + 16, smallTop, 52, SmallSide), false);
        break;
    }
    case Row::Shows::Pair:
        drawSymbol(p, art, row.symbol, slot(0));
        drawSymbol(p, art, row.symbol, slot(1));
        break;
    case Row::Shows::One: drawSymbol(p, art, row.symbol, slot(0)); break;
    }
}

void drawDirectionBox(QPainter &p, const QRect &box, const QColor &ground, const QColor &ink, const QString &first,
                      const QString &second, bool pointsRight)
{
    p.fillRect(box, ground);

    p.setFont(GameFont::serif(15, true));
    // The two lines of text fill 8 to 34 and 34 to 60 below the box's top. The arrow is centred at
    // 77 and reaches from 68 to 86, so it fits under them in a box 99 high.
    drawShadowedText(p, QRectF(box.left(), box.top() + 8, box.width(), 26), Qt::AlignCenter, first, ink);
    drawShadowedText(p, QRectF(box.left(), box.top() + 34, box.width(), 26), Qt::AlignCenter, second, ink);

    // An arrow along the way the half is read.
    const qreal y = box.top() + 77;
    // For the gold box, x 168 to 377, the arrow runs from 213 to 332.
    const qreal left = box.left() + 45;
    const qreal right = box.right() - 45;
    QPainterPath arrow;
    // The outline starts at the tail's upper corner, goes round the head and returns along the
    // lower side; closing the path adds the tail's end. The other branch is the same shape
    // mirrored, so a change to one needs the same change in the other.
    if (pointsRight) {
        arrow.moveTo(left, y - 3);
        arrow.lineTo(right - 14, y - 3);
        arrow.lineTo(right - 14, y - 9);
        arrow.lineTo(right, y);
        arrow.lineTo(right - 14, y + 9);
        arrow.lineTo(right - 14, y + 3);
        arrow.lineTo(left, y + 3);
    } else {
        arrow.moveTo(right, y - 3);
        arrow.lineTo(left + 14, y - 3);
        arrow.lineTo(left + 14, y - 9);
        arrow.lineTo(left, y);
        arrow.lineTo(left + 14, y + 9);
        arrow.lineTo(left + 14, y + 3);
        arrow.lineTo(right, y + 3);
    }
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.setBrush(ink);
    p.drawPath(arrow);
}
} // namespace

std::array<Row, 9> rows()
{
    // Priced on line 1 for every line, and on line 8 for its own column.
    const auto row = [&](Row::Shows shows, int symbol, int s1, int s2, int s3) {
        // Both prices come from the same three symbols, so a difference between the columns is due
        // to the line alone.
        return Row {shows, symbol, LineEvaluator::linePay(1, s1, s2, s3), LineEvaluator::linePay(8, s1, s2, s3)};
    };
    using S = Row::Shows;
    // Each row is priced by one sample, and the filler symbols matter. The mixed bars keep the
    // any-bar row from being three of a kind, and the closing bells keep the cherry rows at
    // exactly two and one. The order here is the order on the card, and the count must stay in
    // step with the 9 in rowBand.
    return {{
        row(S::Three, TripleBar, TripleBar, TripleBar, TripleBar),
        row(S::Three, DoubleBar, DoubleBar, DoubleBar, DoubleBar),
        row(S::Three, SingleBar, SingleBar, SingleBar, SingleBar),
        row(S::AnyBars, SingleBar, SingleBar, TripleBar, DoubleBar),
        row(S::PairThenSymbolOrBar, Bell, Bell, Bell, Bell),
        row(S::PairThenSymbolOrBar, Plum, Plum, Plum, Plum),
        row(S::PairThenSymbolOrBar, Orange, Orange, Orange, Orange),
        row(S::Pair, Cherries, Cherries, Cherries, Bell),
        row(S::One, Cherries, Cherries, Bell, Bell),
    }};
}

// Takes r from 0 to 8. The height of 354 does not divide by 9, so both edges are worked out from
// the top, multiplying before dividing: row 0 is y 83 to 122, row 2 is 161 to 201. Bands are thus
// 39 or 40 high, meet without gaps, and the last ends at 437, where the direction boxes begin.
QRect rowBand(int r)
{
    const int top = AllLinesColumn.top();
    const int height = AllLinesColumn.height();
    const int y0 = top + r * height / 9;
    const int y1 = top + (r + 1) * height / 9;
    return QRect(Panel.left(), y0, Panel.width(), y1 - y0);
}

QImage compose(const Artwork &art, const QSize &size)
{
    // An empty size falls back to the logical one.
    QImage picture(size.isEmpty() ? Size : size, QImage::Format_RGB32);
    // A new image has undefined pixels, and nothing later paints the area outside the panel.
    picture.fill(Qt::black);
    QPainter p(&picture);
    // From here on all coordinates are logical; 1600 x 1200 gives a factor of 2 both ways. Width
    // and height scale separately, so a size of another shape stretches the card.
    p.scale(qreal(picture.width()) / Size.width(), qreal(picture.height()) / Size.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Grounds: the combinations on green, the two pay columns in their own colours.
    p.fillRect(QRect(Panel.left(), AllLinesColumn.top(), AllLinesColumn.left() - Panel.left(), AllLinesColumn.height()),
               LeftGreen);
    p.fillRect(AllLinesColumn, YellowGreen);
    p.fillRect(Line8Column, Teal);

    QLinearGradient band(Header.topLeft(), Header.bottomLeft());
    band.setColorAt(0, HeaderGreen.lighter(130));
    band.setColorAt(1, HeaderGreen);
    p.fillRect(Header, band);
    p.setFont(GameFont::sans(8, true));
    drawShadowedText(p, QRectF(Header.left() + 10, Header.top(), 200, Header.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("PayTablePicture", "Credits paid per\ncredit bet on a line"),
                     QColor(0xe8, 0xf5, 0xe0));
    p.setFont(GameFont::sans(10.5, true));
    drawShadowedText(p, QRectF(AllLinesColumn.left(), Header.top(), AllLinesColumn.width(), Header.height()),
                     Qt::AlignCenter, QCoreApplication::translate("PayTablePicture", "All Paylines"), Qt::white);
    drawShadowedText(p, QRectF(Line8Column.left(), Header.top(), Line8Column.width(), Header.height()), Qt::AlignCenter,
                     QCoreApplication::translate("PayTablePicture", "8Th Payline"), Gold);

    const auto table = rows();
    for (int r = 0; r < int(table.size()); ++r) {
        const QRect bandRect = rowBand(r);
        drawCombination(p, art, table[r], bandRect);
        // Set again for every row, because drawCombination may leave a plate's small font behind.
        p.setFont(GameFont::sans(15, true));
        p.setPen(QColor(0x10, 0x30, 0x05));
        p.drawText(QRect(AllLinesColumn.left(), bandRect.top(), AllLinesColumn.width(), bandRect.height()),
                   Qt::AlignCenter, table[r].allLinesText());
        drawShadowedText(p, QRectF(Line8Column.left(), bandRect.top(), Line8Column.width(), bandRect.height()),
                         Qt::AlignCenter, table[r].line8Text(), Gold);
        // Row 0 needs no line, as the header's edge already closes it off.
        if (r > 0) {
            p.setPen(QPen(RowLine, 1));
            // QRect's right() is the last pixel inside, 587, so the line runs one further to reach
            // the panel's edge.
            p.drawLine(QPointF(Panel.left(), bandRect.top() + 0.5), QPointF(Panel.right() + 1, bandRect.top() + 0.5));
        }
    }
    // The columns' left edges.
    p.setPen(QPen(RowLine, 1));
    // Drawn after the header and rows, so the edges cut through both and stop where the direction
    // boxes start.
    p.drawLine(QPointF(AllLinesColumn.left() + 0.5, Header.top()), QPointF(AllLinesColumn.left() + 0.5, GoldBox.top()));
    p.drawLine(QPointF(Line8Column.left() + 0.5, Header.top()), QPointF(Line8Column.left() + 0.5, GoldBox.top()));

    // The ground is the same gold backdrop that drawSymbol asks for, which ties the box to the
    // pictures in the rows.
    drawDirectionBox(p, GoldBox, Artwork::backdropColour(Artwork::Backdrop::Gold), Gold,
                     QCoreApplication::translate("PayTablePicture", "Gold Pays"),
                     QCoreApplication::translate("PayTablePicture", "Left To Right"), true);
    drawDirectionBox(p, SilverBox, Artwork::backdropColour(Artwork::Backdrop::Silver), Silver,
                     QCoreApplication::translate("PayTablePicture", "Silver Pays"),
                     QCoreApplication::translate("PayTablePicture", "Right To Left"), false);

    // A fine rim keeps the panel's edge crisp against the black.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0xc8, 0xa2, 0x30), 1));
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one pixel pen covers one pixel more than the rectangle's width and
    // height, so the right and bottom are pulled in to keep the rim on the panel's own last
    // pixels.
    p.drawRect(Panel.adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace PayTablePicture
