// SPDX-License-Identifier: MIT
#include "ui/stage/scaledstyle.h"

#include "ui/stage/windowscaling.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>

// Wraps a new instance of the program's base style and enlarges, by one fixed scale, the sizes
// that style reports. Qt's own styles ask their proxy for metrics while painting, so scaled
// answers from pixelMetric() reach drawing as well as layout. Standard icons and the message box
// icon size come from the application's style instead, and drawPrimitive() lets the base style
// paint before it thickens focus marks.
ScaledStyle::ScaledStyle(qreal scale)
    : QProxyStyle(QStyleFactory::create(programStyleName()))
    , m_scale(scale)
{
}

// Gives a name, not the style itself, because QProxyStyle takes ownership of the style it wraps.
QString ScaledStyle::programStyleName()
{
    const QStyle *style = QApplication::style();
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style->name();
}

QIcon ScaledStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    return QApplication::style()->standardIcon(icon, option, widget);
}

void ScaledStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const int ring = WindowScaling::length(1, m_scale);
    if (element == PE_FrameFocusRect) {
        if (const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
            QStyleOptionFocusRect wider(*focus);
            // The base style has already drawn one ring, so a ring of 3 adds two, 1 and 2 pixels
            // further out.
            for (int k = 1; k < ring; ++k) {
                wider.rect = focus->rect.adjusted(-k, -k, k, k);
                QProxyStyle::drawPrimitive(element, &wider, painter, widget);
            }
        }
    } else if (element == PE_PanelButtonCommand && ring > 1 && (option->state & State_HasFocus)
               && (option->state & State_KeyboardFocusChange)) {
        // Inside the outline the style draws round a focused button, in its colour.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.highlight().color(), 1));
        // The half pixel centres the 1-wide pen on a pixel row, where a whole inset would smear it
        // over two.
        for (int k = 1; k < ring; ++k)
            painter->drawRoundedRect(QRectF(option->rect).adjusted(k + 0.5, k + 0.5, -k - 0.5, -k - 0.5), 2, 2);
        painter->restore();
    }
}

// A positive metric stays at least 1, so thin frames cannot round away; zero stays zero.
int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // The program's style may give its own sizes for what it draws itself.
    const int logical = metric == PM_MessageBoxIconSize ? QApplication::style()->pixelMetric(metric, option, widget)
                                                        : QProxyStyle::pixelMetric(metric, option, widget);
    // Negative answers mean "ask layoutSpacing()"; they are no length.
    return logical > 0 ? std::max(1, WindowScaling::length(logical, m_scale)) : logical;
}

int ScaledStyle::layoutSpacing(QSizePolicy::ControlType a, QSizePolicy::ControlType b, Qt::Orientation orientation,
                               const QStyleOption *option, const QWidget *widget) const
{
    const int logical = QProxyStyle::layoutSpacing(a, b, orientation, option, widget);
    // A negative answer means the style has no spacing for this pair, so it must pass unscaled.
    return logical > 0 ? WindowScaling::length(logical, m_scale) : logical;
}
