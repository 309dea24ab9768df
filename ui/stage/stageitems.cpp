// SPDX-License-Identifier: MIT
#include "ui/stage/stageitems.h"

#include "ui/art/devicepixels.h"
#include "ui/stage/stageaccess.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// DevicePictureCopy

void DevicePictureCopy::draw(QPainter *painter, const QRectF &box, const QPixmap &logical,
                             const DevicePictureSource &source)
{
    const QRect device = DevicePixels::map(*painter, box);
    if (device.isEmpty()) {
        // A turned or sheared view has no pixel grid to meet; let the painter scale.
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(box, logical, QRectF(logical.rect()));
        return;
    }
    if (device.size() == logical.size()) {
        DevicePixels::draw(*painter, device.topLeft(), logical);
        return;
    }
    if (logicalKey != logical.cacheKey() || pixmap.size() != device.size()) {
        pixmap = source ? source(logical, device.size()) : QPixmap();
        if (pixmap.size() != device.size())
            pixmap = logical.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        logicalKey = logical.cacheKey();
    }
    DevicePixels::draw(*painter, device.topLeft(), pixmap);
}

// PictureButton

PictureButton::PictureButton(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void PictureButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // A button placed without a size takes its picture's.
    if (m_size.isEmpty() && !picture.isNull())
        setSize(picture.size());
    update();
}

void PictureButton::setDeviceSource(DevicePictureSource source)
{
    m_source = std::move(source);
    m_device = {};
    update();
}

void PictureButton::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

void PictureButton::setText(const QString &text, const QFont &font, const QColor &colour)
{
    m_text = text;
    m_font = font;
    m_colour = colour;
    update();
}

QRectF PictureButton::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void PictureButton::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boundingRect();
    if (!m_picture.isNull())
        m_device.draw(painter, box, m_picture, m_source);
    if (!m_text.isEmpty()) {
        painter->setFont(m_font);
        painter->setPen(m_colour);
        painter->drawText(box, Qt::AlignCenter, m_text);
    }
    if (m_focusRing && hasFocus())
        StageAccess::drawFocusRing(painter, box);
}

void PictureButton::click()
{
    if (isEnabled() && isVisible())
        emit clicked();
}

void PictureButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes the release come here too.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void PictureButton::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Releasing outside the button is how a player changes their mind.
    if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos()))
        click();
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    if (StageAccess::acceptPressKey(event))
        click();
}

void PictureButton::focusInEvent(QFocusEvent *event)
{
    StageAccess::focusIn(this, m_focusRing, event);
}

void PictureButton::focusOutEvent(QFocusEvent *)
{
    StageAccess::focusOut(this, m_focusRing);
}

// ImageItem

ImageItem::ImageItem(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
}

void ImageItem::setPicture(const QPixmap &picture)
{
    if (m_stretch.isEmpty() && picture.size() != m_picture.size())
        prepareGeometryChange();
    m_picture = picture;
    update();
}

void ImageItem::setDeviceSource(DevicePictureSource source)
{
    m_source = std::move(source);
    m_device = {};
    update();
}

void ImageItem::setStretchSize(const QSizeF &size)
{
    prepareGeometryChange();
    m_stretch = size;
}

QRectF ImageItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_stretch.isEmpty() ? QSizeF(m_picture.size()) : m_stretch);
}

void ImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_picture.isNull())
        m_device.draw(painter, boundingRect(), m_picture, m_source);
}

// TextLabel

TextLabel::TextLabel(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
    StageAccess::textChanged(this);
}

void TextLabel::setFont(const QFont &font)
{
    m_font = font;
    relayout();
}

void TextLabel::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void TextLabel::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void TextLabel::setGeometry(const QRectF &box)
{
    m_box = box;
    setPos(box.topLeft());
    relayout();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    relayout();
}

void TextLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    relayout();
}

void TextLabel::setClipped(bool clipped)
{
    m_clipped = clipped;
    relayout();
}

void TextLabel::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    relayout();
}

int TextLabel::textFlags() const
{
    int flags = int(m_alignment & Qt::AlignHorizontal_Mask);
    if (!flags)
        flags = Qt::AlignLeft;
    const int vertical = int(m_alignment & Qt::AlignVertical_Mask);
    return flags | (vertical ? vertical : int(Qt::AlignTop)) | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// Works out the box the label fills (item coordinates; the item sits at the box's top-left)
// and the rectangle its text covers. A label that sizes itself takes its text's width and one
// line's height, anchored by its alignment: a right-aligned one keeps its right edge, a centred
// one its centre. Text too long for a fixed box is shown whole rather than cut off.
void TextLabel::relayout()
{
    const QFontMetricsF metrics(m_font);
    QRectF drawn(QPointF(0, 0), m_box.size());
    if (m_autoSize && m_wordWrap) {
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, m_box.width(), 1e6), textFlags(), m_text);
        drawn = QRectF(0, 0, m_box.width(), std::ceil(std::max(lines.height(), metrics.height())));
    } else if (m_autoSize) {
        const qreal width = std::ceil(metrics.horizontalAdvance(m_text));
        const qreal height = std::ceil(metrics.height());
        qreal left = 0;
        if (m_alignment & Qt::AlignRight)
            left = m_box.width() - width;
        else if (m_alignment & Qt::AlignHCenter)
            left = (m_box.width() - width) / 2;
        drawn = QRectF(left, 0, width, height);
    }
    const QRectF bounds = m_clipped ? drawn : drawn.united(metrics.boundingRect(drawn, textFlags(), m_text));
    if (drawn != m_drawn || bounds != m_bounds) {
        prepareGeometryChange();
        m_drawn = drawn;
        m_bounds = bounds;
    }
    update();
}

QRectF TextLabel::boundingRect() const
{
    return m_bounds;
}

void TextLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_background.isValid())
        painter->fillRect(m_drawn, m_background);
    if (m_text.isEmpty())
        return;
    painter->setFont(m_font);
    painter->setPen(m_colour);
    painter->drawText(m_drawn, textFlags() | (m_clipped ? 0 : int(Qt::TextDontClip)), m_text);
}

// GameFont

namespace {

QFont gameFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    // Sizes in logical pixels, so text takes the same room at every scale of the view.
    font.setPixelSize(std::max(1, int(std::lround(points * 4.0 / 3.0))));
    font.setBold(bold);
    // Unhinted glyphs keep their widths in proportion at every scale of the view, so text
    // measured in logical pixels still fits its box when drawn larger.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

namespace GameFont {

QFont sans(double points, bool bold)
{
    return gameFont(QStringLiteral("Liberation Sans"), points, bold);
}

QFont serif(double points, bool bold)
{
    return gameFont(QStringLiteral("Liberation Serif"), points, bold);
}

} // namespace GameFont
