// SPDX-License-Identifier: MIT
// The small picture, button and label items that every full-screen screen is made of.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QPixmap>
#include <QString>

#include <functional>

// Gives a picture at a size in device pixels, for a picture shown at its logical size.
using DevicePictureSource = std::function<QPixmap(const QPixmap &logical, const QSize &device)>;

// The device-size copy of a picture an item shows, made again when the picture or its size on
// the screen changes.
struct DevicePictureCopy
{
    QPixmap pixmap;
    qint64 logicalKey = 0;

    // Draws logical over box at the screen's own pixels.
    void draw(QPainter *painter, const QRectF &box, const QPixmap &logical, const DevicePictureSource &source);
};

// A button that shows a picture. While disabled it ignores the mouse (QGraphicsItem::setEnabled).
// Emits clicked() on a left press and release inside it. Its size is fixed by setSize();
// the picture is drawn at the size it takes on the screen, from the device source when one is
// set (rendered afresh for that size) or else scaled smoothly once.
class PictureButton : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit PictureButton(QGraphicsItem *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setSize(const QSizeF &size);
    QSizeF size() const { return m_size; }
    // An optional caption drawn centred over the picture (text buttons of the double-up).
    void setText(const QString &text, const QFont &font, const QColor &colour);
    void setDeviceSource(DevicePictureSource source);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Acts as a real click would, honouring enabled and visible.
    Q_INVOKABLE void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // Return presses the focused button, and Space where the screen leaves Space to it.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_focusRing = false; // focused from the keyboard: the ring shows where the keys act
    QPixmap m_picture;
    DevicePictureSource m_source;
    DevicePictureCopy m_device;
    QSizeF m_size;
    QString m_text;
    QFont m_font;
    QColor m_colour;
};

// A picture at its own size (or stretched to a size when one is set).
class ImageItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit ImageItem(QGraphicsItem *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setStretchSize(const QSizeF &size); // empty: the picture's own size
    void setDeviceSource(DevicePictureSource source);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPixmap m_picture;
    DevicePictureSource m_source;
    DevicePictureCopy m_device;
    QSizeF m_stretch;
};

// A caption. Left-aligned text starts at the item's position; a right-aligned label that sizes
// itself to its text keeps its right edge where it was placed and grows to the left; centred
// text is centred in the given width.
class TextLabel : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit TextLabel(QGraphicsItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    void setColour(const QColor &colour);
    void setBackground(const QColor &colour); // invalid colour: transparent
    // The label's box as placed: left, top, width, height.
    void setGeometry(const QRectF &box);
    void setAlignment(Qt::Alignment alignment);
    void setAutoSize(bool autoSize);
    // A clipped label shows only what fits its box, as a fixed box on a form does.
    void setClipped(bool clipped);
    // A wrapping label breaks its words at its box's width; one that sizes itself then takes
    // the height of its lines.
    void setWordWrap(bool wrap);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void relayout();
    int textFlags() const;

    QString m_text;
    QFont m_font;
    QColor m_colour = Qt::white;
    QColor m_background;
    QRectF m_box;
    QRectF m_drawn;  // the box, or for a label that sizes itself the text's own rectangle
    QRectF m_bounds; // m_drawn and whatever of the text reaches beyond it
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    bool m_clipped = false;
    bool m_wordWrap = false;
};

// Fonts of the game in logical pixels: point sizes at 96 dpi.
namespace GameFont {
QFont sans(double points, bool bold = false);  // MS Sans Serif, Arial -> Liberation Sans
QFont serif(double points, bool bold = false); // Times New Roman -> Liberation Serif
} // namespace GameFont
