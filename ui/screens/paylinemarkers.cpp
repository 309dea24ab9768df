// SPDX-License-Identifier: MIT
#include "ui/screens/paylinemarkers.h"

#include "rules/paylines.h"
#include "ui/stage/stageitems.h"

// Keeps an on or off state for each of ten pay lines and puts the matching picture on the line's
// image, which it does not own. Markers are created when first asked for, so the calls work for
// lines never added; without an image a marker just remembers its state. Setting an image or
// picture draws nothing until the next setEnabled or isEnabled.
void PayLineMarker::setEnabled(bool on)
{
    m_enabled = on;
    refresh();
}

bool PayLineMarker::isEnabled()
{
    refresh();
    return m_enabled;
}

void PayLineMarker::refresh()
{
    if (m_image)
        m_image->setPicture(m_enabled ? m_enabledPicture : m_disabledPicture);
}

PayLineMarker &PayLineMarkers::marker(int line)
{
    Q_ASSERT(line >= 1 && line <= 10);
    std::unique_ptr<PayLineMarker> &marker = m_markers[std::size_t(line - 1)];
    if (!marker)
        marker = std::make_unique<PayLineMarker>();
    return *marker;
}

QPoint PayLineMarkers::position(int line)
{
    return PayLines::line(line).marker;
}

// Moves only images already given to add, so it must run after them.
void PayLineMarkers::arrange()
{
    for (int line = 1; line <= 10; ++line)
        if (ImageItem *img = marker(line).image())
            img->setPos(position(line));
}

void PayLineMarkers::add(int line, ImageItem *image, const QPixmap &enabledPicture, const QPixmap &disabledPicture)
{
    PayLineMarker &m = marker(line);
    m.setImage(image);
    m.setEnabledPicture(enabledPicture);
    m.setDisabledPicture(disabledPicture);
}

void PayLineMarkers::show(int lines)
{
    for (int line = 1; line <= 10; ++line)
        marker(line).setEnabled(line <= lines);
}
