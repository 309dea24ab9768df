// SPDX-License-Identifier: MIT
#include "ui/stage/speakermark.h"

#include "ui/stage/stageaccess.h"

#include <QCursor>
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

// Draws a speaker with sound waves or a cross beside it, and turns a left click or a press key
// into the clicked() signal. The input handlers leave the picture alone: m_muted changes in
// setMuted(), which repaints and hands the new state to StageAccess. Focus also goes through
// StageAccess, which sets m_focusRing for paint() to read.
SpeakerMark::SpeakerMark(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(QCursor(Qt::PointingHandCursor));
}

void SpeakerMark::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    update();
    // Checked means sound on, hence the inverted flag. m_muted has to be set before this, because
    // StageAccess::isChecked() reads a speaker's state back through isMuted().
    StageAccess::setChecked(this, !muted);
}

QRectF SpeakerMark::boundingRect() const
{
    return QRectF(QPointF(0, 0), Size);
}

void SpeakerMark::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor body(0xd8, 0xd8, 0xd8);
    // The speaker: a small box and its cone, facing right.
    QPainterPath speaker;
    speaker.moveTo(2, 9);
    speaker.lineTo(7, 9);
    speaker.lineTo(13, 3);
    speaker.lineTo(13, 21);
    speaker.lineTo(7, 15);
    speaker.lineTo(2, 15);
    speaker.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(body);
    painter->drawPath(speaker);
    painter->setBrush(Qt::NoBrush);
    if (m_muted) {
        painter->setPen(QPen(QColor::fromRgb(CrossColour), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(17, 8), QPointF(25, 16));
        painter->drawLine(QPointF(25, 8), QPointF(17, 16));
    } else {
        painter->setPen(QPen(body, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so both waves run
        // from 50 degrees below the horizontal to 50 above it.
        painter->drawArc(QRectF(9, 7, 10, 10), -50 * 16, 100 * 16);
        painter->drawArc(QRectF(7, 3, 18, 18), -50 * 16, 100 * 16);
    }
    painter->restore();
    if (m_focusRing && hasFocus())
        StageAccess::drawFocusRing(painter, boundingRect());
}

void SpeakerMark::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes this item the mouse grabber, which is what brings it the release.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void SpeakerMark::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos()))
        emit clicked();
}

void SpeakerMark::keyPressEvent(QKeyEvent *event)
{
    if (StageAccess::acceptPressKey(event))
        click();
}

void SpeakerMark::focusInEvent(QFocusEvent *event)
{
    StageAccess::focusIn(this, m_focusRing, event);
}

void SpeakerMark::focusOutEvent(QFocusEvent *)
{
    StageAccess::focusOut(this, m_focusRing);
}
