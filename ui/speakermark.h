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

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_muted = false;
};
