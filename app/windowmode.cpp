// SPDX-License-Identifier: MIT
#include "app/windowmode.h"

#include "ui/stage/stageview.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

WindowMode::WindowMode(StageView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_view.installEventFilter(this);
}

WindowMode::~WindowMode()
{
    m_view.removeEventFilter(this);
}

QRect WindowMode::screenArea(bool available) const
{
    const QScreen *screen = m_view.screen() ? m_view.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 800, 600);
    return available ? screen->availableGeometry() : screen->geometry();
}

QSize WindowMode::minimumSize(const QSize &logicalScreen, const QRect &screen)
{
    return logicalScreen.boundedTo(
        QSize(qRound(screen.width() * FirstWindowShare), qRound(screen.height() * FirstWindowShare)));
}

QRect WindowMode::placeWindow(const QRect &wanted, const QRect &screen, const QSize &minimum)
{
    if (wanted.isEmpty() || !wanted.intersects(screen)) {
        const QSize size(qRound(screen.width() * FirstWindowShare), qRound(screen.height() * FirstWindowShare));
        QRect first(QPoint(0, 0), size.expandedTo(minimum).boundedTo(screen.size()));
        first.moveCenter(screen.center());
        return first;
    }
    QRect placed(wanted.topLeft(), wanted.size().boundedTo(screen.size()).expandedTo(minimum));
    placed.moveLeft(
        std::clamp(placed.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - placed.width())));
    placed.moveTop(
        std::clamp(placed.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - placed.height())));
    return placed;
}

void WindowMode::show(bool fullScreen, const QRect &windowGeometry)
{
    const QSize minimum = minimumSize(m_view.logicalSize(), screenArea(true));
    m_view.setMinimumSize(minimum);
    m_windowGeometry = placeWindow(windowGeometry, screenArea(true), minimum);
    setFullScreen(fullScreen);
    m_shown = true;
}

void WindowMode::setFullScreen(bool on)
{
    if (on == m_fullScreen && m_shown)
        return;
    m_fullScreen = on;
    if (on) {
        // Without a window manager a full-screen request is not acted on, so cover the screen first.
        m_view.setGeometry(screenArea(false));
        m_view.showFullScreen();
    } else {
        m_view.showNormal();
        // Without a window manager nothing restores the window's place; with one, the window
        // comes back where it was, which is this place too.
        m_view.setGeometry(m_windowGeometry);
    }
    m_view.activateWindow();
    emit changed();
}

bool WindowMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view && !m_fullScreen && (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && m_view.isVisible() && !m_view.isFullScreen()) {
        QRect geometry = m_view.geometry();
        // A Wayland client neither places its window nor learns where it is: the size is
        // stored, and the position stays what it was rather than a made-up corner.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            geometry.moveTopLeft(m_windowGeometry.topLeft());
        if (geometry != m_windowGeometry && !geometry.isEmpty()) {
            m_windowGeometry = geometry;
            emit changed();
        }
    }
    return QObject::eventFilter(watched, event);
}
