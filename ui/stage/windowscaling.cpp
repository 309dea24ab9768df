// SPDX-License-Identifier: MIT
#include "ui/stage/windowscaling.h"

#include "ui/stage/scaledstyle.h"
#include "ui/stage/stagemark.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace {
// What a widget was given in logical pixels, kept on the widget itself so it goes with it.
constexpr const char *Recorded = "farrowindLogical";
constexpr const char *LogicalFont = "farrowindLogicalFont";
constexpr const char *LogicalRect = "farrowindLogicalRect";
constexpr const char *LogicalMin = "farrowindLogicalMin";
constexpr const char *LogicalMax = "farrowindLogicalMax";
constexpr const char *LogicalMargins = "farrowindLogicalMargins";
constexpr const char *LogicalSpacing = "farrowindLogicalSpacing";
constexpr const char *LogicalSpacers = "farrowindLogicalSpacers";
constexpr const char *LogicalWrap = "farrowindLogicalWrap";
constexpr const char *LogicalSize = "farrowindLogicalSize";
constexpr const char *FixedSize = "farrowindFixedSize";
constexpr const char *ShownScale = "farrowindScale";

using StageMark::isOnStage;

// The window a widget is part of: a window of its own or one drawn on the stage.
const QWidget *ownWindow(const QWidget *w)
{
    while (w && !w->isWindow() && !isOnStage(w))
        w = w->parentWidget();
    return w;
}

// The window's own widgets, the window first; windows it opens are left to their own turn.
QList<QWidget *> ownWidgets(QWidget *window)
{
    QList<QWidget *> widgets {window};
    for (QWidget *child : window->findChildren<QWidget *>())
        if (!child->isWindow() && !isOnStage(child) && ownWindow(child) == window)
            widgets.append(child);
    return widgets;
}

QRect marginsRect(const QMargins &m)
{
    return {m.left(), m.top(), m.right(), m.bottom()};
}

QMargins scaledMargins(const QRect &logical, qreal scale)
{
    return {WindowScaling::length(logical.x(), scale), WindowScaling::length(logical.y(), scale),
            WindowScaling::length(logical.width(), scale), WindowScaling::length(logical.height(), scale)};
}

void recordWidget(QWidget *w, bool window)
{
    if (w->property(Recorded).toBool())
        return;
    w->setProperty(Recorded, true);
    // A window takes the program's font; a widget keeps its parent's unless it names a size.
    if (window || (w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved)))
        w->setProperty(LogicalFont, QFontInfo(w->font()).pixelSize());
    if (window)
        return;
    // Placed by hand where its parent lays nothing out.
    if (w->parentWidget() && !w->parentWidget()->layout())
        w->setProperty(LogicalRect, w->geometry());
    if (w->minimumSize() != QSize(0, 0))
        w->setProperty(LogicalMin, w->minimumSize());
    if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        w->setProperty(LogicalMax, w->maximumSize());
    if (!w->contentsMargins().isNull())
        w->setProperty(LogicalMargins, marginsRect(w->contentsMargins()));
    // A text that wraps, or that a message box would wrap again at its larger size, keeps its
    // logical line breaks: it is held to its logical width, scaled.
    const auto *label = qobject_cast<QLabel *>(w);
    const bool inMessageBox = qobject_cast<const QMessageBox *>(ownWindow(w));
    if (label && label->isVisible() && !label->text().isEmpty() && (label->wordWrap() || inMessageBox))
        w->setProperty(LogicalWrap, label->width());
}

void recordLayout(QLayout *layout)
{
    if (layout->property(Recorded).toBool())
        return;
    layout->setProperty(Recorded, true);
    // The margins and gaps as the program's style gives them at the logical size.
    layout->setProperty(LogicalMargins, marginsRect(layout->contentsMargins()));
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        layout->setProperty(LogicalSpacing, QSize(grid->horizontalSpacing(), grid->verticalSpacing()));
    else if (auto *form = qobject_cast<QFormLayout *>(layout))
        layout->setProperty(LogicalSpacing, QSize(form->horizontalSpacing(), form->verticalSpacing()));
    else
        layout->setProperty(LogicalSpacing, QSize(layout->spacing(), layout->spacing()));
    QVariantList spacers;
    for (int i = 0; i < layout->count(); ++i)
        if (QSpacerItem *spacer = layout->itemAt(i)->spacerItem())
            spacers.append(spacer->sizeHint());
    layout->setProperty(LogicalSpacers, spacers);
}

void recordLayouts(QLayout *layout)
{
    recordLayout(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            recordLayouts(inner);
}

void scaleLayoutItems(QLayout *layout, qreal scale)
{
    // Read before any scaled style answers for it.
    recordLayouts(layout);
    layout->setContentsMargins(scaledMargins(layout->property(LogicalMargins).toRect(), scale));
    const QSize spacing = layout->property(LogicalSpacing).toSize();
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        grid->setHorizontalSpacing(WindowScaling::length(spacing.width(), scale));
        grid->setVerticalSpacing(WindowScaling::length(spacing.height(), scale));
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        form->setHorizontalSpacing(WindowScaling::length(spacing.width(), scale));
        form->setVerticalSpacing(WindowScaling::length(spacing.height(), scale));
    } else if (spacing.width() >= 0) {
        layout->setSpacing(WindowScaling::length(spacing.width(), scale));
    }
    const QVariantList spacers = layout->property(LogicalSpacers).toList();
    qsizetype next = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QSpacerItem *spacer = item->spacerItem()) {
            if (next < spacers.size()) {
                const QSize size = WindowScaling::size(spacers[next++].toSize(), scale);
                const QSizePolicy policy = spacer->sizePolicy();
                spacer->changeSize(size.width(), size.height(), policy.horizontalPolicy(), policy.verticalPolicy());
            }
        } else if (QLayout *inner = item->layout()) {
            scaleLayoutItems(inner, scale);
        }
    }
    layout->invalidate();
}
void recordWidgets(QWidget *window, const QList<QWidget *> &widgets)
{
    for (QWidget *w : widgets) {
        recordWidget(w, w == window);
        if (w->layout())
            recordLayouts(w->layout());
    }
}
} // namespace

WindowScaling::WindowScaling() = default;

WindowScaling::~WindowScaling() = default;

int WindowScaling::length(int logical, qreal scale)
{
    return int(std::lround(logical * scale));
}

QSize WindowScaling::size(const QSize &logical, qreal scale)
{
    const auto scaledLength = [scale](int n) { return n >= QWIDGETSIZE_MAX ? n : length(n, scale); };
    return {scaledLength(logical.width()), scaledLength(logical.height())};
}

QRect WindowScaling::scaled(const QRect &logical, qreal scale)
{
    const int left = length(logical.left(), scale);
    const int top = length(logical.top(), scale);
    return QRect(left, top, length(logical.left() + logical.width(), scale) - left,
                 length(logical.top() + logical.height(), scale) - top);
}

bool WindowScaling::recorded(const QWidget *window)
{
    return window->property(LogicalSize).isValid();
}

void WindowScaling::record(QWidget *window)
{
    // Its widgets where its logical size puts them, before they are measured.
    if (QLayout *layout = window->layout()) {
        layout->activate();
        layout->setGeometry(window->rect());
    }
    recordWidgets(window, ownWidgets(window));
    window->setProperty(LogicalSize, window->size());
    window->setProperty(FixedSize, window->minimumSize() == window->maximumSize());
}

void WindowScaling::scaleWindow(QWidget *window, qreal scale)
{
    if (window->property(ShownScale).toReal() == scale)
        return;
    window->setProperty(ShownScale, scale);
    scaleWidgets(window, scale);
    const QSize shown = size(window->property(LogicalSize).toSize(), scale);
    if (window->property(FixedSize).toBool()) {
        window->setFixedSize(shown);
        return;
    }
    if (window->layout())
        window->layout()->activate();
    window->resize(shown);
}

void WindowScaling::scaleWidgets(QWidget *window, qreal scale)
{
    QStyle *style = styleFor(scale);
    const QList<QWidget *> widgets = ownWidgets(window);
    recordWidgets(window, widgets);
    // A list takes its box's font when the box's changes: it is read before the box is scaled.
    for (QWidget *w : widgets)
        if (auto *combo = qobject_cast<QComboBox *>(w))
            recordWidgets(combo->view()->window(), ownWidgets(combo->view()->window()));
    for (QWidget *w : widgets) {
        const QVariant font = w->property(LogicalFont);
        if (font.isValid()) {
            // Rounded down: a text never outgrows the scaled room its logical layout gave it.
            QFont f = w->font();
            f.setPixelSize(std::max(1, int(std::floor(font.toInt() * scale + 1e-6))));
            w->setFont(f);
        }
        if (w->style() != style && (style || w->property(ShownScale).isValid()))
            w->setStyle(style);
        if (w != window)
            w->setProperty(ShownScale, scale);
        const QVariant min = w->property(LogicalMin);
        const QVariant wrap = w->property(LogicalWrap);
        if (min.isValid() || wrap.isValid()) {
            QSize least = min.isValid() ? size(min.toSize(), scale) : QSize(0, 0);
            if (wrap.isValid())
                least.setWidth(std::max(least.width(), length(wrap.toInt(), scale)));
            w->setMinimumSize(least);
        }
        const QVariant max = w->property(LogicalMax);
        if (max.isValid())
            w->setMaximumSize(size(max.toSize(), scale));
        const QVariant margins = w->property(LogicalMargins);
        if (margins.isValid())
            w->setContentsMargins(scaledMargins(margins.toRect(), scale));
        const QVariant rect = w->property(LogicalRect);
        if (rect.isValid())
            w->setGeometry(scaled(rect.toRect(), scale));
        if (w->layout())
            scaleLayoutItems(w->layout(), scale);
        // A list sizes itself from its items' text before it is shown: its text is scaled first.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            scaleWidgets(combo->view()->window(), scale);
    }
}

QStyle *WindowScaling::styleFor(qreal scale)
{
    // At the logical size the program's own style draws.
    if (scale == 1)
        return nullptr;
    const int key = int(std::lround(scale * 100));
    std::unique_ptr<QStyle> &style = m_styles[key];
    if (!style)
        style = std::make_unique<ScaledStyle>(key / 100.0);
    return style.get();
}
