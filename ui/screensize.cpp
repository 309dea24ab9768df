// SPDX-License-Identifier: MIT
#include "ui/screensize.h"

#include "ui/stageview.h"

#include <QGuiApplication>
#include <QScreen>

void ScreenSize::saveDesktopSize()
{
    // With no primary screen the earlier values stay, 800 x 600 at first.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        m_savedWidth = screen->size().width();
        m_savedHeight = screen->size().height();
    }
}

void ScreenSize::setLogicalSize(qint32 width, qint32 height)
{
    m_width = width;
    m_height = height;
    // The view is optional: without one, only the stored size changes.
    if (m_view)
        m_view->setLogicalSize(QSize(width, height));
}
