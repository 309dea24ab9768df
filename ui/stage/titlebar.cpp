// SPDX-License-Identifier: MIT
#include "ui/stage/titlebar.h"

#include <QPainter>

// The margin is used as given, in the bar's own pixels, so a change of scale needs another call.
void TitleBar::setTitle(const QString &title, const QColor &ground, const QColor &text, int margin)
{
    m_title = title;
    m_ground = ground;
    m_text = text;
    m_margin = margin;
    update();
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_ground);
    painter.setPen(m_text);
    painter.setFont(font());
    // The margin comes off both sides: a bar 200 wide with a margin of 8 leaves 184, and a wider
    // title is cut to that with an ellipsis.
    const QRect room = rect().adjusted(m_margin, 0, -m_margin, 0);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_title, Qt::ElideRight, room.width()));
}
