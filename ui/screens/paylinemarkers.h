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
    void setDisabledPicture(const QPixmap &picture) { m_disabledPicture = picture; }
    QPixmap disabledPicture() const { return m_disabledPicture; }
    void setEnabledPicture(const QPixmap &picture) { m_enabledPicture = picture; }
    QPixmap enabledPicture() const { return m_enabledPicture; }
    void setEnabled(bool on);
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
    // Puts every marker at its line's place.
    void arrange();
    void add(int line, ImageItem *image, const QPixmap &enabledPicture, const QPixmap &disabledPicture);
    // Lines 1..lines lit, the rest dark.
    void show(int lines);

    PayLineMarker &marker(int line);

    // Where each line's marker stands inside the playing area.
    static QPoint position(int line);

private:
    std::array<std::unique_ptr<PayLineMarker>, 10> m_markers;
};
