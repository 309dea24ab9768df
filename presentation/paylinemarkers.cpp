// SPDX-License-Identifier: MIT
#include "presentation/paylinemarkers.h"

#include "presentation/stageitems.h"

// Keeps a lit or dark plate for each of ten pay lines and pushes the fitting picture into its
// image item. The set of markers creates each one on demand, add() fills in its item and pictures,
// and show() sets the states. Since add() only stores the pictures, they reach the item at the
// next setEnabled() or isEnabled().
void PayLineMarker::setEnabled(bool vData)
{
    m_enabled = vData;
    refresh();
}

bool PayLineMarker::isEnabled()
{
    refresh();
    return m_enabled;
}

void PayLineMarker::refresh()
{
    // A marker without an item still keeps its state, which is applied on a later refresh once an
    // item is set.
    if (m_image)
        m_image->setPicture(m_enabled ? m_enabledPicture : m_disabledPicture);
}

PayLineMarker &PayLineMarkers::marker(qint16 line)
{
    Q_ASSERT(line >= 1 && line <= 10);
    if (!m_markers[line])
        m_markers[line] = std::make_unique<PayLineMarker>();
    return *m_markers[line];
}

QPoint PayLineMarkers::position(qint16 line)
{
    // Each marker stands where its line enters the reels: diagonals at the top and bottom.
    static const QPoint places[11] = {
        {}, {0, 278}, {0, 193}, {0, 364}, {0, 108}, {0, 449},
        {765, 278}, {765, 193}, {765, 364}, {765, 449}, {765, 108},
    };
    if (line < 1 || line > 10)
        return {};
    return places[line];
}

void PayLineMarkers::arrange(qint16, qint16, qint16)
{
    for (qint16 line = 1; line <= 10; ++line)
        if (ImageItem *img = marker(line).image())
            img->setPos(position(line));
}

void PayLineMarkers::add(qint16 PayLine, ImageItem *image, const QPixmap &enabledPicture, const QPixmap &disabledPicture)
{
    PayLineMarker &m = marker(PayLine);
    m.setImage(image);
    m.setEnabledPicture(enabledPicture);
    m.setDisabledPicture(disabledPicture);
}

void PayLineMarkers::show(qint16 PayLines)
{
    for (qint16 line = 1; line <= PayLines && line <= 10; ++line)
        marker(line).setEnabled(true);
    for (qint16 line = qMax<qint16>(1, PayLines + 1); line <= 10; ++line)
        marker(line).setEnabled(false);
}
