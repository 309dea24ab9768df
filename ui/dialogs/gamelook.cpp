// SPDX-License-Identifier: MIT
#include "ui/dialogs/gamelook.h"

#include "ui/dialogs/dialoglayout.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace {
// A message box's icon drawn at whatever size it is asked for, so a box shown larger has its
// icon as sharp as its text; the style's own are 32-pixel bitmaps.
class MessageIcon : public QIconEngine
{
public:
    explicit MessageIcon(QStyle::StandardPixmap kind)
        : m_kind(kind)
    {
    }

    // Draws in three stages: a coloured ground chosen by kind, a mark colour chosen with it, then
    // the mark itself. Every length is a fraction of the side, so the proportions hold at any
    // size. Mode and state are ignored: a disabled icon looks like an enabled one.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // The shorter side keeps the symbol square: a 48 by 32 rectangle gets a 32-pixel symbol in
        // its middle.
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF box(QPointF(rect.center()) - QPointF(side, side) / 2 + QPointF(0.5, 0.5), QSizeF(side, side));
        // The painter belongs to the caller, so its pen, brush, font and hints are put back at the
        // end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // A sixteenth is left free on each side, so at 32 pixels the figure is 28 across.
        const QRectF round = box.adjusted(side / 16, side / 16, -side / 16, -side / 16);
        QColor glyph = Qt::white;
        switch (m_kind) {
        case QStyle::SP_MessageBoxWarning: {
            QPainterPath triangle;
            triangle.moveTo(round.center().x(), round.top());
            triangle.lineTo(round.bottomRight());
            triangle.lineTo(round.bottomLeft());
            triangle.closeSubpath();
            painter->setBrush(QColor(0xff, 0xc8, 0x00));
            painter->drawPath(triangle);
            // White would hardly show on the yellow.
            glyph = Qt::black;
            break;
        }
        case QStyle::SP_MessageBoxCritical:
            painter->setBrush(QColor(0xd0, 0x20, 0x20));
            painter->drawEllipse(round);
            break;
        // Question and information share the blue disc and differ only in their mark.
        default:
            painter->setBrush(QColor(0x30, 0x70, 0xd0));
            painter->drawEllipse(round);
            break;
        }
        if (m_kind == QStyle::SP_MessageBoxCritical) {
            painter->setPen(QPen(glyph, side / 9, Qt::SolidLine, Qt::RoundCap));
            // At 32 pixels this takes 8.96 off each side of the 28-pixel disc, leaving a cross
            // about 10 pixels wide well inside it.
            const QRectF cross = round.adjusted(side * 0.28, side * 0.28, -side * 0.28, -side * 0.28);
            painter->drawLine(cross.topLeft(), cross.bottomRight());
            painter->drawLine(cross.topRight(), cross.bottomLeft());
        } else {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setBold(true);
            // A font's pixel size must be above zero: a side of 32 gives 19, while a side of 1
            // would round down to 0.
            font.setPixelSize(std::max(1, int(side * 0.62)));
            painter->setFont(font);
            painter->setPen(glyph);
            const QString mark = m_kind == QStyle::SP_MessageBoxQuestion      ? QStringLiteral("?")
                                 : m_kind == QStyle::SP_MessageBoxInformation ? QStringLiteral("i")
                                                                              : QStringLiteral("!");
            // The triangle is narrow at the top, so its mark goes lower. Moving only the top edge
            // by 0.18 of the side shifts the centre by half that, about 2.9 pixels at 32.
            const QRectF place = m_kind == QStyle::SP_MessageBoxWarning ? round.adjusted(0, side * 0.18, 0, 0) : round;
            painter->drawText(place, Qt::AlignCenter, mark);
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap drawn(size);
        // A new pixmap's contents are undefined; without this the corners around the disc or
        // triangle would show garbage.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return drawn;
    }

    // The kind is the engine's whole state, so a copy needs nothing else. The caller owns the new
    // engine.
    QIconEngine *clone() const override { return new MessageIcon(m_kind); }

private:
    QStyle::StandardPixmap m_kind;
};

// Wraps another style and changes only what concerns message box icons; everything else is drawn
// and measured by the wrapped style.
class GameStyle : public QProxyStyle
{
public:
    // The proxy takes ownership of the base style, so the base must not be one that something else
    // deletes.
    explicit GameStyle(QStyle *base)
        : QProxyStyle(base)
    {
    }

    // The size the style's bitmaps had, which the boxes are laid out with.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        return metric == PM_MessageBoxIconSize ? 32 : QProxyStyle::pixelMetric(metric, option, widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (icon) {
        case SP_MessageBoxQuestion:
        case SP_MessageBoxInformation:
        case SP_MessageBoxWarning:
        // The icon takes ownership of its engine, so each call makes a new one.
        case SP_MessageBoxCritical: return QIcon(new MessageIcon(icon));
        default: return QProxyStyle::standardIcon(icon, option, widget);
        }
    }
};
} // namespace

namespace GameLook {

QPalette palette()
{
    const QColor ground(0x30, 0x30, 0x30); // near the main screen's 404040, a little darker
    const QColor field(0x00, 0x00, 0x00);  // the playing area's black
    const QColor button(0x48, 0x48, 0x48);
    const QColor text(0xf4, 0xf4, 0xf4);
    const QColor figure(0xff, 0xff, 0x00); // the yellow of the main screen's captions
    const QColor gold(0xff, 0xd7, 0x40);   // the focus ring's gold
    const QColor muted(0xa0, 0xa0, 0xa0);

    // Setting a role without naming a group sets it for active, inactive and disabled alike, so
    // the disabled colours have to come last.
    QPalette p;
    p.setColor(QPalette::Window, ground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, ground);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, figure);
    p.setColor(QPalette::Highlight, gold);
    // The selection is a bright gold, so its text is dark, unlike the other text here.
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, field);
    p.setColor(QPalette::ToolTipText, figure);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, gold);
    p.setColor(QPalette::Light, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Midlight, QColor(0x5a, 0x5a, 0x5a));
    // Lighter than Light, against the usual order of these shades: the menu's caption frames and
    // the empty plot's border are drawn in it, and a darker one would sink into the ground.
    p.setColor(QPalette::Mid, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0x38, 0x38, 0x38));
    return p;
}

void apply(QApplication &app)
{
    // The style first: setting one sets the palette back.
    if (!dynamic_cast<GameStyle *>(QApplication::style()))
        QApplication::setStyle(new GameStyle(QStyleFactory::create(QApplication::style()->name())));
    app.setPalette(palette());
    // Every window in the game's face, message boxes, lists and tips included, not only those
    // that name it: the desktop's own font beside it looked like another program's. Setting
    // the program's font also drops the desktop theme's fonts for message boxes and tips.
    QApplication::setFont(DialogLayout::dialogFont(9));
}

// The order of the two colours makes no difference, and alpha is ignored.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB curve, as light has to be added up in linear values: a channel of 0.5
        // becomes about 0.21.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // The weights add up to 1, so white comes to 1 and black to 0.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    // The 0.05 keeps the divisor above zero for black. White on black gives 1.05 / 0.05 = 21, and
    // two equal colours give 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace GameLook
