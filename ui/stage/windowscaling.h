// SPDX-License-Identifier: MIT
// How a window laid out in logical pixels is shown at a scale: what each of its widgets and
// layouts was given (fonts, sizes, places, margins, gaps) is recorded once, on the widget
// itself, and everything is scaled from that, with the program's style at that scale.
#pragma once

#include <QRect>
#include <QSize>

#include <map>
#include <memory>

class QStyle;
class QWidget;

class WindowScaling
{
public:
    WindowScaling();
    ~WindowScaling();
    WindowScaling(const WindowScaling &) = delete;
    WindowScaling &operator=(const WindowScaling &) = delete;

    // A length, a size and a rectangle at a scale; sizes and places round their edges.
    static int length(int logical, qreal scale);
    static QSize size(const QSize &logical, qreal scale);
    static QRect scaled(const QRect &logical, qreal scale);

    // Whether the window's logical size is recorded: it has been shown once.
    static bool recorded(const QWidget *window);
    // At the window's first showing, laid out at its logical size: what it and each of its
    // own widgets were given.
    void record(QWidget *window);
    // The window's own widgets (not the windows it opens) and its size at the scale; nothing
    // where it is shown at that scale already.
    void scaleWindow(QWidget *window, qreal scale);
    // Its widgets alone: a list or a tip sizes itself.
    void scaleWidgets(QWidget *window, qreal scale);

private:
    QStyle *styleFor(qreal scale);

    std::map<int, std::unique_ptr<QStyle>> m_styles; // by scale in hundredths
};
