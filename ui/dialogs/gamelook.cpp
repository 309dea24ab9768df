// SPDX-License-Identifier: MIT
#include "ui/dialogs/gamelook.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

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
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, field);
    p.setColor(QPalette::ToolTipText, figure);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, gold);
    p.setColor(QPalette::Light, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Midlight, QColor(0x5a, 0x5a, 0x5a));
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
    app.setPalette(palette());
}

double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace GameLook
