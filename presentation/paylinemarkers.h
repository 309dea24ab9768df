// SPDX-License-Identifier: MIT
// The numbered plates beside the reels that show which pay lines are played.
#pragma once

#include <QPixmap>

#include <array>
#include <memory>

class ImageItem;

class PayLineMarker
{
public:
    void setImage(ImageItem *image) { m_image = image; }
    ImageItem *image() const { return m_image; }
    void setDisabledPicture(const QPixmap &vData) { m_disabledPicture = vData; }
    QPixmap disabledPicture() const { return m_disabledPicture; }
    void setEnabledPicture(const QPixmap &vData) { m_enabledPicture = vData; }
    QPixmap enabledPicture() const { return m_enabledPicture; }
    void setEnabled(bool vData);
    // Reading copies the picture again, as every refresh does.
    bool isEnabled();

private:
    void refresh();

    bool m_enabled = false;
    QPixmap m_enabledPicture;
    QPixmap m_disabledPicture;
    ImageItem *m_image = nullptr;
};

class PayLineMarkers
{
public:
    // The parameters are accepted for the callers' sake; the positions are fixed.
    void arrange(qint16 Left, qint16 Top, qint16 Height);
    void add(qint16 PayLine, ImageItem *image, const QPixmap &enabledPicture, const QPixmap &disabledPicture);
    void show(qint16 PayLines);

    PayLineMarker &marker(qint16 line);

    // Where each line's marker stands inside the playing area.
    static QPoint position(qint16 line);

private:
    std::array<std::unique_ptr<PayLineMarker>, 11> m_markers;
};
