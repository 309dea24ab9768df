// SPDX-License-Identifier: MIT
// The program's style at a scale: the frames, indicators, gaps and margins it draws in
// proportion to the text of a window shown larger than its logical size.
#pragma once

#include <QProxyStyle>

class ScaledStyle : public QProxyStyle
{
public:
    explicit ScaledStyle(qreal scale);

    // The program's own style may be a proxy of the one the factory makes.
    static QString programStyleName();

    // Icons drawn at any size come from the program's style, asked at the scaled size.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
    // A focus ring is as many pixels wide as a logical pixel is, as every other line is.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int layoutSpacing(QSizePolicy::ControlType a, QSizePolicy::ControlType b, Qt::Orientation orientation,
                      const QStyleOption *option, const QWidget *widget) const override;

private:
    qreal m_scale;
};
