// SPDX-License-Identifier: MIT
#include "bandplot.h"

#include "parsheet.h"

#include <QImageWriter>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Par {

namespace {

constexpr QSize PictureSize {1000, 640};
constexpr QMargins Margins {90, 60, 250, 70}; // the legend sits in the right margin
constexpr double FirstDecade = 3;             // 1,000 games
constexpr double LastDecade = 7;              // 10,000,000 games
// The number of steps along each curve, which gives 201 points, 50 steps to each power of ten.
constexpr int Samples = 200;

const QColor ChoiceColours[] = {QColor(0x1f77b4), QColor(0xff7f0e), QColor(0x2ca02c), QColor(0xd62728),
                                QColor(0x9467bd)};

// A tick step of 1, 2 or 5 times a power of ten that gives about six ticks over the range.
double niceStep(double range)
{
    // The range must be above zero for the logarithm. A range of 67 gives a rough step of 11.2 and
    // a power of 10; 1 x 10 is too small, so the step is 20. A rough step above five times the
    // power, such as 7, falls through to the last line and gives 10.
    const double rough = range / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough)
            return m * power;
    return 10 * power;
}

} // namespace

QImage bandPlot(const Sheet &sheet)
{
    QImage picture(PictureSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave an area 660 pixels wide and 510 high, with its top left corner at (90,
    // 60).
    const QRect plot = QRect(QPoint(0, 0), PictureSize).marginsRemoved(Margins);

    // The widest band, after the fewest games, sets the vertical range (in percent).
    double low = 100, high = 100;
    // Both ends start at 100, so the 100 % level is in the picture whatever the returns are.
    for (const ChoiceFigures &c : sheet.choices) {
        const double half = c.bandHalfWidth(qint64(std::pow(10.0, FirstDecade)), Z90);
        low = std::min(low, (c.rtp - half) * 100);
        high = std::max(high, (c.rtp + half) * 100);
    }
    const double step = niceStep(high - low);
    // Moves both ends outwards to whole steps, so that the grid begins and ends on the frame. With
    // a step of 20, a range from 61 to 128 becomes 60 to 140.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    // Takes the power of ten, not the number of games, which makes the scale logarithmic: 5, for
    // 100,000 games, lies halfway between 3 and 7, at 90 + 330 = 420.
    auto x = [&](double decade) {
        return plot.left() + (decade - FirstDecade) / (LastDecade - FirstDecade) * plot.width();
    };
    // Pixel rows count downwards, so the height is subtracted from the bottom edge: low lies on
    // the bottom line and larger returns lie above it.
    auto y = [&](double pct) { return plot.bottom() - (pct - low) / (high - low) * plot.height(); };

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    // Grid and axes.
    p.setPen(QPen(QColor(0xdddddd), 1));
    for (double d = FirstDecade; d <= LastDecade; d += 1)
        p.drawLine(QPointF(x(d), plot.top()), QPointF(x(d), plot.bottom()));
    // Adding the step again and again gathers rounding errors. The extra half step keeps the last
    // line from being lost when v comes out slightly above high.
    for (double v = low; v <= high + step / 2; v += step)
        p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
    p.setPen(Qt::black);
    p.drawRect(plot);
    for (double d = FirstDecade; d <= LastDecade; d += 1) {
        // Rounded, because pow() may come out a hair below the whole number and a plain conversion
        // would then drop one. The fixed locale groups the digits with commas on any machine.
        const QString label = english.toString(qlonglong(std::llround(std::pow(10.0, d))));
        p.drawText(QRectF(x(d) - 60, plot.bottom() + 6, 120, 20), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    for (double v = low; v <= high + step / 2; v += step)
        p.drawText(QRectF(plot.left() - 86, y(v) - 10, 80, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'f', step < 1 ? 1 : 0) + QStringLiteral(" %"));
    p.drawText(QRectF(plot.left(), plot.bottom() + 32, plot.width(), 20), Qt::AlignHCenter,
               QStringLiteral("games played (log scale)"));
    // After the quarter turn the text runs up the page, so the plot's height serves as the
    // rectangle's width. restore() brings the upright coordinates back for the title and the
    // bands.
    p.save();
    p.translate(18, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2.0, -10, plot.height(), 20), Qt::AlignCenter,
               QStringLiteral("measured return"));
    p.restore();
    QFont title = font;
    title.setPixelSize(18);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(plot.left(), 15, plot.width(), 30), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("90 % band of the measured return, one credit per line"));
    p.setFont(font);

    // One band per choice of lines, clipped to the plot.
    p.setClipRect(plot);
    for (std::size_t i = 0; i < sheet.choices.size(); ++i) {
        const ChoiceFigures &c = sheet.choices[i];
        const QColor colour = ChoiceColours[i % std::size(ChoiceColours)];
        QPolygonF upper, lower;
        // The points are evenly spaced in powers of ten, so the curve is equally fine along the
        // whole logarithmic axis. Including s = Samples puts the last point exactly on the right
        // edge.
        for (int s = 0; s <= Samples; ++s) {
            const double d = FirstDecade + (LastDecade - FirstDecade) * s / Samples;
            const double half = c.bandHalfWidth(qint64(std::llround(std::pow(10.0, d))), Z90);
            upper << QPointF(x(d), y((c.rtp + half) * 100));
            lower << QPointF(x(d), y((c.rtp - half) * 100));
        }
        // The upper edge is followed from left to right and the lower one back from right to left.
        // Joined in the same direction, the outline would cross itself.
        QPolygonF area = upper;
        for (auto it = lower.crbegin(); it != lower.crend(); ++it)
            area << *it;
        QColor fill = colour;
        // Mostly transparent, so the grid and the bands drawn earlier still show where bands
        // overlap.
        fill.setAlpha(40);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(area);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2));
        p.drawPolyline(upper);
        p.drawPolyline(lower);
        p.setPen(QPen(colour, 1, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y(c.rtp * 100)), QPointF(plot.right(), y(c.rtp * 100)));
    }
    // The legend stands to the right of the plot and would be cut away by the clip rectangle.
    p.setClipping(false);

    // Legend.
    const int legendLeft = plot.right() + 20;
    // Uses the same order and the same colour index as the bands, which is what ties an entry to
    // its band. From the sixth choice on, the five colours repeat.
    for (std::size_t i = 0; i < sheet.choices.size(); ++i) {
        const ChoiceFigures &c = sheet.choices[i];
        const int top = plot.top() + int(i) * 54;
        p.fillRect(QRect(legendLeft, top + 4, 18, 12), ChoiceColours[i % std::size(ChoiceColours)]);
        p.setPen(Qt::black);
        p.drawText(
            QPointF(legendLeft + 26, top + 15),
            QStringLiteral("%1 %2").arg(c.lines).arg(c.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
        p.drawText(QPointF(legendLeft + 26, top + 34),
                   QStringLiteral("return %1 %, σ %2")
                       .arg(QString::number(c.rtp * 100, 'f', 2), QString::number(c.sd, 'f', 3)));
    }
    return picture;
}

bool saveBandPlot(const Sheet &sheet, const QString &fileName, QString *error)
{
    // The format is fixed as PNG, whatever the file name ends in. On failure the reason is read
    // from the same writer, and a caller that does not want it may pass null for error.
    QImageWriter writer(fileName, "png");
    if (writer.write(bandPlot(sheet)))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(fileName, writer.errorString());
    return false;
}

} // namespace Par
