// SPDX-License-Identifier: MIT
#include "presentation/clspaylines.h"

#include "presentation/stageitems.h"

// Switches the plates of ten pay lines between a lit and a dark picture. Add() gives a line its
// image item and both pictures, Arrange() moves the items to fixed places, and Show() lights the
// first lines and darkens the rest. Each state change goes through Refresh(), which copies the
// matching picture to the item.
void clsPayLineMarker::setEnabled(bool vData)
{
    m_enabled = vData;
    Refresh();
}

bool clsPayLineMarker::Enabled()
{
    Refresh();
    return m_enabled;
}

void clsPayLineMarker::Refresh()
{
    if (m_imgMe)
        m_imgMe->setPicture(m_enabled ? m_imgEnabled : m_imgDisabled);
}

clsPayLineMarker &clsPayLines::marker(qint16 line)
{
    Q_ASSERT(line >= 1 && line <= 10);
    // Markers are made on first use, so Arrange() and Show() also work for lines that Add() has
    // not yet filled.
    if (!m_markers[line])
        m_markers[line] = std::make_unique<clsPayLineMarker>();
    return *m_markers[line];
}

QPoint clsPayLines::position(qint16 line)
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

void clsPayLines::Arrange(qint16, qint16, qint16)
{
    for (qint16 line = 1; line <= 10; ++line)
        if (ImageItem *img = marker(line).imgMe())
            img->setPos(position(line));
}

void clsPayLines::Add(qint16 PayLine, ImageItem *imgTarget, const QPixmap &imgEnabled, const QPixmap &imgDisabled)
{
    clsPayLineMarker &m = marker(PayLine);
    m.setImgMe(imgTarget);
    m.setImgEnabled(imgEnabled);
    m.setImgDisabled(imgDisabled);
}

void clsPayLines::Show(qint16 PayLines)
{
    for (qint16 line = 1; line <= PayLines && line <= 10; ++line)
        marker(line).setEnabled(true);
    for (qint16 line = qMax<qint16>(1, PayLines + 1); line <= 10; ++line)
        marker(line).setEnabled(false);
}
