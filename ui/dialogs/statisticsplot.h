// SPDX-License-Identifier: MIT
// A small line plot of figures over a run of games: a few curves and one shaded band, with
// axes and a legend, drawn with QPainter so it stays sharp at any scale.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class StatisticsPlot : public QWidget
{
    Q_OBJECT
public:
    // Points are (games, value); x grows from one point to the next.
    struct Curve
    {
        QString name;
        QColor colour;
        Qt::PenStyle style = Qt::SolidLine;
        QList<QPointF> points;
    };
    // The area between two curves over the same games.
    struct Band
    {
        QString name;
        QColor colour;
        QList<QPointF> low;
        QList<QPointF> high;
    };
    struct Range
    {
        double low = 0;
        double high = 1;
    };

    explicit StatisticsPlot(QWidget *parent = nullptr);

    // The text shown in place of the axes while there is nothing to plot.
    void setEmptyText(const QString &text);
    // Words of the horizontal axis and the unit after each value on the vertical axis.
    void setAxisTexts(const QString &games, const QString &unit);
    // A value the vertical axis always shows, such as 0 for break-even.
    void setAlwaysShown(std::optional<double> value);
    // Values below this are never reached, so the axis stops there.
    void setFloor(std::optional<double> value);
    // When set, the vertical range is set by the later nine tenths of the games: the first
    // few games of a return swing so widely that they would flatten everything after them.
    // What lies outside runs off the plot.
    void setSettledRange(bool settled);

    void setFigures(QList<Curve> curves, std::optional<Band> band);
    const QList<Curve> &curves() const { return m_curves; }
    const std::optional<Band> &band() const { return m_band; }
    bool isEmpty() const;

    // Where the figures are drawn, and where a point lands there (for the tests' eyes too).
    QRectF plotArea() const;
    Range valueRange() const { return m_values; }
    double lastGames() const { return m_games; }
    QPointF position(QPointF point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void fitRange();
    QPointF position(QPointF point, const QRectF &area) const;
    // Logical pixels to the plot's own, from its text's size: the plot grows with its window.
    qreal unit() const;
    int leftMargin() const;
    QString valueText(double value) const;

    QString m_emptyText;
    QString m_gamesText;
    QString m_unit;
    std::optional<double> m_alwaysShown;
    std::optional<double> m_floor;
    bool m_settled = false;
    QList<Curve> m_curves;
    std::optional<Band> m_band;
    Range m_values;
    double m_valueStep = 1;
    double m_games = 1;
    double m_gamesStep = 1;
};
