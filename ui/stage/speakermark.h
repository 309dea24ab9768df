// SPDX-License-Identifier: MIT
// The small speaker in a corner of the main screen: sound on (waves) or off (a red cross).
#pragma once

#include <QGraphicsObject>

class SpeakerMark : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr QSizeF Size {28, 24};
    static constexpr QRgb CrossColour = 0xffe02020;

    explicit SpeakerMark(QGraphicsItem *parent = nullptr);

    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }

    // Acts as a click on the mark does.
    Q_INVOKABLE void click() { emit clicked(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_focusRing = false;
    bool m_muted = false;
};
