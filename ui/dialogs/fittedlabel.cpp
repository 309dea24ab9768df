// SPDX-License-Identifier: MIT
#include "ui/dialogs/fittedlabel.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>

#include <cmath>

// Shrinks a label's font in proportion when its text is wider than the room inside. Painting and
// textRect() both ask fittedFont(), so the reported place agrees with what is drawn.
QFont FittedLabel::fittedFont() const
{
    QFont f = font();
    const int room = contentsRect().width();
    const int width = QFontMetrics(f).horizontalAdvance(text());
    if (width <= room || width <= 0)
        return f;
    const int pixels = QFontInfo(f).pixelSize();
    // Rounded down to lean towards fitting: 20 pixels, with 90 of room for 120 of text, becomes
    // 15.
    f.setPixelSize(std::max(1, int(std::floor(pixels * double(room) / width))));
    return f;
}

QRect FittedLabel::textRect() const
{
    return QFontMetrics(fittedFont()).boundingRect(contentsRect(), int(alignment()), text());
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(fittedFont());
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}
