// SPDX-License-Identifier: MIT
#include "ui/dialogs/statisticsplot.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace {
// Gaps and strokes in logical pixels for the plot's 12-pixel text; they grow with the text.
constexpr int LogicalText = 12;
constexpr int LogicalGap = 6;
constexpr int LogicalSwatch = 18;
// Below this many points each point is marked too: a line alone would hide a lone game.
constexpr int MarkedPoints = 40;

QColor blend(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// A step of 1, 2 or 5 times a power of ten that cuts the range into about `parts`.
double niceStep(double range, int parts)
{
    const double rough = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

// Decimals a tick label needs to show its step.
int decimalsFor(double step)
{
    return std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
}
} // namespace

StatisticsPlot::StatisticsPlot(QWidget *parent)
    : QWidget(parent)
{
    // Reached with Tab, so a screen reader can read out what it shows.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void StatisticsPlot::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

void StatisticsPlot::setAxisTexts(const QString &games, const QString &unit)
{
    m_gamesText = games;
    m_unit = unit;
    update();
}

void StatisticsPlot::setAlwaysShown(std::optional<double> value)
{
    m_alwaysShown = value;
    fitRange();
    update();
}

void StatisticsPlot::setFloor(std::optional<double> value)
{
    m_floor = value;
    fitRange();
    update();
}

void StatisticsPlot::setSettledRange(bool settled)
{
    m_settled = settled;
    fitRange();
    update();
}

void StatisticsPlot::setFigures(QList<Curve> curves, std::optional<Band> band)
{
    m_curves = std::move(curves);
    m_band = std::move(band);
    fitRange();
    update();
}

bool StatisticsPlot::isEmpty() const
{
    return std::all_of(m_curves.begin(), m_curves.end(), [](const Curve &c) { return c.points.isEmpty(); });
}

void StatisticsPlot::fitRange()
{
    m_games = 1;
    for (const Curve &c : std::as_const(m_curves))
        for (const QPointF &p : c.points)
            m_games = std::max(m_games, p.x());
    m_gamesStep = std::max(1.0, niceStep(m_games, 6));
    m_games = std::ceil(m_games / m_gamesStep) * m_gamesStep;

    // Only the later games set the range when the range is settled; the last point of each
    // curve always counts, so what the run came to is never off the plot.
    double last = 0;
    for (const Curve &c : std::as_const(m_curves))
        if (!c.points.isEmpty())
            last = std::max(last, c.points.last().x());
    const double from = m_settled ? last / 10 : -INFINITY;
    double low = INFINITY, high = -INFINITY;
    const auto take = [&](const QList<QPointF> &points) {
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (points[i].x() < from && i + 1 < points.size())
                continue;
            if (!std::isfinite(points[i].y()))
                continue;
            low = std::min(low, points[i].y());
            high = std::max(high, points[i].y());
        }
    };
    for (const Curve &c : std::as_const(m_curves))
        take(c.points);
    if (m_band) {
        take(m_band->low);
        take(m_band->high);
    }
    if (m_alwaysShown) {
        low = std::min(low, *m_alwaysShown);
        high = std::max(high, *m_alwaysShown);
    }
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    // A little room above and below, so no point sits on the frame.
    const double room = (high - low) * 0.04;
    low -= room;
    high += room;
    if (m_floor)
        low = std::max(low, *m_floor);
    if (high - low < 1e-9) {
        // A flat run still needs a little height around it.
        const double pad = std::max(1.0, std::abs(high) * 0.1);
        low -= pad;
        high += pad;
        if (m_floor && low < *m_floor) {
            low = *m_floor;
        }
    }
    m_valueStep = niceStep(high - low, 5);
    m_values.low = std::floor(low / m_valueStep + 1e-9) * m_valueStep;
    m_values.high = std::ceil(high / m_valueStep - 1e-9) * m_valueStep;
    if (m_values.high <= m_values.low)
        m_values.high = m_values.low + m_valueStep;
}

QString StatisticsPlot::valueText(double value) const
{
    const int decimals = decimalsFor(m_valueStep);
    // Snap away the -0 and the last-digit noise of stepping in doubles.
    const double shown = std::abs(value) < m_valueStep * 1e-6 ? 0.0 : value;
    QString text = QString::number(shown, 'f', decimals);
    if (!m_unit.isEmpty())
        text += u' ' + m_unit;
    return text;
}

qreal StatisticsPlot::unit() const
{
    return std::max(1.0, QFontInfo(font()).pixelSize() / double(LogicalText));
}

QSize StatisticsPlot::sizeHint() const
{
    return (QSizeF(480, 220) * unit()).toSize();
}

QSize StatisticsPlot::minimumSizeHint() const
{
    return (QSizeF(320, 160) * unit()).toSize();
}

int StatisticsPlot::leftMargin() const
{
    const int gap = int(std::lround(LogicalGap * unit()));
    const QFontMetrics fm(font());
    int widest = 0;
    for (double v = m_values.low; v <= m_values.high + m_valueStep / 2; v += m_valueStep)
        widest = std::max(widest, fm.horizontalAdvance(valueText(v)));
    return widest + 2 * gap;
}

QRectF StatisticsPlot::plotArea() const
{
    const int gap = int(std::lround(LogicalGap * unit()));
    const QFontMetrics fm(font());
    const int top = fm.height() + 2 * gap;    // the legend
    const int bottom = 2 * fm.height() + gap; // the games' ticks and the axis's words
    return QRectF(rect()).adjusted(leftMargin(), top, -2 * gap, -bottom);
}

QPointF StatisticsPlot::position(QPointF point) const
{
    return position(point, plotArea());
}

QPointF StatisticsPlot::position(QPointF point, const QRectF &area) const
{
    const double x = area.left() + point.x() / m_games * area.width();
    const double y = area.bottom() - (point.y() - m_values.low) / (m_values.high - m_values.low) * area.height();
    return {x, y};
}

void StatisticsPlot::paintEvent(QPaintEvent *)
{
    const qreal unit = this->unit();
    const qreal gap = std::round(LogicalGap * unit);
    const qreal swatch = std::round(LogicalSwatch * unit);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    // The plot takes the window's field and text colours, so it suits a dark look and a light one.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor ground = palette().color(QPalette::Base);
    const QColor gridColour = blend(ground, palette().color(QPalette::Text), 0.18);
    const QColor axisColour = blend(ground, palette().color(QPalette::Text), 0.55);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }

    if (isEmpty()) {
        const QRectF box = QRectF(rect()).adjusted(gap, gap, -gap, -gap);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(box);
        p.setPen(text);
        p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }

    const QRectF area = plotArea();
    p.fillRect(area, ground);

    // Grid lines and tick labels.
    p.setPen(QPen(gridColour, unit));
    for (double v = m_values.low; v <= m_values.high + m_valueStep / 2; v += m_valueStep) {
        const double y = position({0, v}, area).y();
        p.setPen(QPen(gridColour, unit));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(text);
        const QRectF label(0, y - fm.height() / 2.0, area.left() - gap, fm.height());
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, valueText(v));
    }
    for (double g = 0; g <= m_games + m_gamesStep / 2; g += m_gamesStep) {
        const double x = position({g, 0}, area).x();
        p.setPen(QPen(gridColour, unit));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.setPen(text);
        const QString label = QString::number(qint64(std::llround(g)));
        const double w = fm.horizontalAdvance(label);
        const double left = std::clamp(x - w / 2, 0.0, width() - w);
        p.drawText(QPointF(left, area.bottom() + gap / 2.0 + fm.ascent()), label);
    }
    p.drawText(QRectF(area.left(), area.bottom() + fm.height(), area.width(), fm.height() + gap),
               Qt::AlignRight | Qt::AlignBottom, m_gamesText);

    // A value the plot always shows is a reference: break-even, say.
    if (m_alwaysShown) {
        const double y = position({0, *m_alwaysShown}, area).y();
        p.setPen(QPen(axisColour, 1.5 * unit));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }

    // A lone game's band is a bar on the right edge, drawn whole.
    p.save();
    p.setClipRect(area.adjusted(-3, 0, 3, 0));
    if (m_band && !m_band->high.isEmpty() && m_band->high.size() == m_band->low.size()) {
        QPolygonF shape;
        for (const QPointF &point : std::as_const(m_band->high))
            shape << position(point, area);
        for (auto it = m_band->low.crbegin(); it != m_band->low.crend(); ++it)
            shape << position(*it, area);
        p.setPen(Qt::NoPen);
        p.setBrush(m_band->colour);
        if (shape.size() > 2) {
            p.drawPolygon(shape);
        } else {
            p.setPen(QPen(m_band->colour, 6 * unit, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(shape.first(), shape.last());
        }
    }
    p.restore();

    p.setPen(axisColour);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);

    // The first and last games sit on the side edges, and a return of 0 on the bottom one:
    // their lines and marks are drawn whole, over the frame. Above, a return that ran off
    // the plot is cut at the frame.
    p.save();
    p.setClipRect(area.adjusted(-3, 0, 3, 3));
    for (const Curve &c : std::as_const(m_curves)) {
        QPolygonF line;
        for (const QPointF &point : c.points)
            line << position(point, area);
        p.setPen(QPen(c.colour, 2 * unit, c.style, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
        if (c.points.size() <= MarkedPoints) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.colour);
            for (const QPointF &at : std::as_const(line))
                p.drawEllipse(at, 2.5, 2.5);
        }
    }
    p.restore();

    // The legend, one swatch and name after another along the top.
    double x = area.left();
    const double y = gap + fm.height() / 2.0;
    const auto name = [&](const QString &words) {
        p.setPen(text);
        p.drawText(QPointF(x + swatch + gap / 2.0, gap + fm.ascent()), words);
        x += swatch + gap / 2.0 + fm.horizontalAdvance(words) + 2 * gap;
    };
    for (const Curve &c : std::as_const(m_curves)) {
        if (c.name.isEmpty())
            continue;
        p.setPen(QPen(c.colour, 2 * unit, c.style, Qt::FlatCap));
        p.drawLine(QPointF(x, y), QPointF(x + swatch, y));
        name(c.name);
    }
    if (m_band && !m_band->name.isEmpty()) {
        p.fillRect(QRectF(x, y - fm.height() / 3.0, swatch, fm.height() * 2 / 3.0), m_band->colour);
        name(m_band->name);
    }
}
