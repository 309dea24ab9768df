// SPDX-License-Identifier: MIT
#include "ui/stage/stagewindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QTimer>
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
constexpr const char *OnStage = "farrowindOnStage";
constexpr const char *GivenName = "farrowindGivenName";
// A title bar's height and its text's, in logical pixels.
constexpr int TitleHeight = 20;
constexpr int TitleText = 12;

bool isOnStage(const QWidget *w)
{
    return w->property(OnStage).toBool();
}

int scaledLength(int logical, qreal scale)
{
    return int(std::lround(logical * scale));
}

QSize scaledSize(const QSize &logical, qreal scale)
{
    const auto length = [scale](int n) { return n >= QWIDGETSIZE_MAX ? n : scaledLength(n, scale); };
    return {length(logical.width()), length(logical.height())};
}

// The bar a window manager would draw over a window of its own, with its title.
class TitleBar : public QWidget
{
public:
    using QWidget::QWidget;
    void setTitle(const QString &title, const QColor &ground, const QColor &text, int margin)
    {
        m_title = title;
        m_ground = ground;
        m_text = text;
        m_margin = margin;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_ground);
        painter.setPen(m_text);
        painter.setFont(font());
        const QRect room = rect().adjusted(m_margin, 0, -m_margin, 0);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_title, Qt::ElideRight, room.width()));
    }

private:
    QString m_title;
    QColor m_ground;
    QColor m_text;
    int m_margin = 0;
};

// The frames, indicators, gaps and margins a style draws, in proportion to the text.
class ScaledStyle : public QProxyStyle
{
public:
    ScaledStyle(qreal scale)
        : QProxyStyle(QStyleFactory::create(programStyleName()))
        , m_scale(scale)
    {
    }

    // The program's own style may be a proxy of the one the factory makes.
    static QString programStyleName()
    {
        const QStyle *style = QApplication::style();
        if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
            style = proxy->baseStyle();
        return style->name();
    }

    // Icons drawn at any size come from the program's style, asked at the scaled size.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        return QApplication::style()->standardIcon(icon, option, widget);
    }

    // A focus ring is as many pixels wide as a logical pixel is, as every other line is.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const int ring = scaledLength(1, m_scale);
        if (element == PE_FrameFocusRect) {
            if (const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
                QStyleOptionFocusRect wider(*focus);
                for (int k = 1; k < ring; ++k) {
                    wider.rect = focus->rect.adjusted(-k, -k, k, k);
                    QProxyStyle::drawPrimitive(element, &wider, painter, widget);
                }
            }
        } else if (element == PE_PanelButtonCommand && ring > 1 && (option->state & State_HasFocus)
                   && (option->state & State_KeyboardFocusChange)) {
            // Inside the outline the style draws round a focused button, in its colour.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(option->palette.highlight().color(), 1));
            for (int k = 1; k < ring; ++k)
                painter->drawRoundedRect(QRectF(option->rect).adjusted(k + 0.5, k + 0.5, -k - 0.5, -k - 0.5), 2, 2);
            painter->restore();
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // The program's style may give its own sizes for what it draws itself.
        const int logical = metric == PM_MessageBoxIconSize ? QApplication::style()->pixelMetric(metric, option, widget)
                                                            : QProxyStyle::pixelMetric(metric, option, widget);
        // Negative answers mean "ask layoutSpacing()"; they are no length.
        return logical > 0 ? std::max(1, scaledLength(logical, m_scale)) : logical;
    }

    int layoutSpacing(QSizePolicy::ControlType a, QSizePolicy::ControlType b, Qt::Orientation orientation,
                      const QStyleOption *option, const QWidget *widget) const override
    {
        const int logical = QProxyStyle::layoutSpacing(a, b, orientation, option, widget);
        return logical > 0 ? scaledLength(logical, m_scale) : logical;
    }

private:
    qreal m_scale;
};

bool isPopup(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip;
}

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
    return {scaledLength(logical.x(), scale), scaledLength(logical.y(), scale), scaledLength(logical.width(), scale),
            scaledLength(logical.height(), scale)};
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
        grid->setHorizontalSpacing(scaledLength(spacing.width(), scale));
        grid->setVerticalSpacing(scaledLength(spacing.height(), scale));
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        form->setHorizontalSpacing(scaledLength(spacing.width(), scale));
        form->setVerticalSpacing(scaledLength(spacing.height(), scale));
    } else if (spacing.width() >= 0) {
        layout->setSpacing(scaledLength(spacing.width(), scale));
    }
    const QVariantList spacers = layout->property(LogicalSpacers).toList();
    qsizetype next = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QSpacerItem *spacer = item->spacerItem()) {
            if (next < spacers.size()) {
                const QSize size = scaledSize(spacers[next++].toSize(), scale);
                const QSizePolicy policy = spacer->sizePolicy();
                spacer->changeSize(size.width(), size.height(), policy.horizontalPolicy(), policy.verticalPolicy());
            }
        } else if (QLayout *inner = item->layout()) {
            scaleLayoutItems(inner, scale);
        }
    }
    layout->invalidate();
}
} // namespace

StageWindows::StageWindows(QWidget &stageWidget, std::function<Stage()> stage)
    : QObject(&stageWidget)
    , m_stageWidget(stageWidget)
    , m_readStage(std::move(stage))
    , m_placement(platformPlacement())
{
    qApp->installEventFilter(this);
}

StageWindows::~StageWindows() = default;

StageWindows::Placement StageWindows::platformPlacement()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Placement::OnStage
                                                                                : Placement::OwnWindows;
}

QList<QWidget *> StageWindows::shownOnStage() const
{
    QList<QWidget *> shown;
    for (QObject *child : m_stageWidget.children())
        if (child->isWidgetType() && isOnStage(static_cast<QWidget *>(child))
            && static_cast<QWidget *>(child)->isVisible())
            shown.append(static_cast<QWidget *>(child));
    return shown;
}

bool StageWindows::holdKeys() const
{
    if (m_shield && m_shield->isVisible())
        return true;
    return stageWindowOf(QApplication::focusWidget()) != nullptr;
}

QWidget *StageWindows::stageWindowOf(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (isOnStage(w))
            return w;
    return nullptr;
}

QRect StageWindows::scaled(const QRect &logical, qreal scale)
{
    const int left = scaledLength(logical.left(), scale);
    const int top = scaledLength(logical.top(), scale);
    return QRect(left, top, scaledLength(logical.left() + logical.width(), scale) - left,
                 scaledLength(logical.top() + logical.height(), scale) - top);
}

bool StageWindows::readStage()
{
    const Stage was = m_stage;
    m_stage = m_readStage();
    m_stage.scale = std::max<qreal>(1, m_stage.scale);
    return !qFuzzyCompare(was.scale, m_stage.scale) || was.onScreen != m_stage.onScreen;
}

void StageWindows::stageChanged()
{
    if (m_shield)
        m_shield->setGeometry(m_stageWidget.rect());
    if (!readStage())
        return;
    m_open.removeAll(nullptr);
    for (const QPointer<QWidget> &window : std::as_const(m_open)) {
        if (!window->isVisible() || isPopup(window))
            continue;
        scaleWindow(window);
        place(window);
    }
}

bool StageWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        if (m_placement == Placement::OnStage && window->isWindow() && !isPopup(window) && !window->isVisible()
            && overStage(window))
            putOnStage(window);
        return false;
    case QEvent::Resize:
        // A window of a fixed size that sizes itself again (a message box does) stays centred.
        if ((window->isWindow() || isOnStage(window)) && window->isVisible() && !isPopup(window)
            && window->minimumSize() == window->maximumSize() && m_open.contains(window))
            place(window);
        return false;
    case QEvent::Show:
        if (isOnStage(window)) {
            if (event->spontaneous())
                return false;
        } else if (!window->isWindow() || !overStage(window)) {
            return false;
        }
        showWindow(window, event);
        return true;
    case QEvent::Hide:
        if (event->spontaneous())
            return false;
        if (isOnStage(window))
            hiddenFromStage(window);
        else if (window->isWindow() && !isPopup(window))
            closedOwnWindow(window);
        return false;
    case QEvent::ZOrderChange:
        if (isOnStage(window))
            restack();
        return false;
    case QEvent::MouseButtonPress:
        // A click on a window drawn on the stage brings it to the front with the keyboard in it,
        // as a click on a window of its own does.
        if (QWidget *clicked = m_placement == Placement::OnStage ? stageWindowOf(window) : nullptr) {
            clicked->raise();
            if (stageWindowOf(QApplication::focusWidget()) != clicked)
                focusInto(clicked);
        }
        return false;
    case QEvent::Paint:
        if (isOnStage(window))
            drawFrame(window);
        return false;
    case QEvent::WindowTitleChange:
        if (isOnStage(window) && window->isVisible())
            placeTitle(window);
        return false;
    default: return false;
    }
}

bool StageWindows::overStage(const QWidget *window) const
{
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget())
        if (w == &m_stageWidget)
            return true;
    return false;
}

void StageWindows::showWindow(QWidget *window, QEvent *event)
{
    // The stage's place on the desktop may have changed with no word to us (the window
    // manager framed the main window).
    readStage();
    if (!m_open.contains(window))
        m_open.append(window);
    if (isPopup(window)) {
        // A list or a tip stands where its control says. A list was sized from text already
        // scaled; a tip is sized again for its scaled text.
        scaleWidgets(window);
        if (window->windowType() == Qt::ToolTip)
            window->adjustSize();
        static_cast<QObject *>(window)->event(event);
        return;
    }
    // The window's own first showing lays it out in logical pixels (a message box works out
    // its size there): that is the size it is scaled from.
    const bool first = !window->property(LogicalSize).isValid();
    if (!first)
        scaleWindow(window);
    static_cast<QObject *>(window)->event(event);
    if (first) {
        // Its widgets where its logical size puts them, before they are measured.
        if (QLayout *layout = window->layout()) {
            layout->activate();
            layout->setGeometry(window->rect());
        }
        for (QWidget *w : ownWidgets(window)) {
            recordWidget(w, w == window);
            if (w->layout())
                recordLayouts(w->layout());
        }
        window->setProperty(LogicalSize, window->size());
        window->setProperty(FixedSize, window->minimumSize() == window->maximumSize());
        scaleWindow(window);
    }
    place(window);
    if (!isOnStage(window)) {
        // The window with the keyboard opened this one, and gets the keyboard back from it.
        if (QWidget *active = QApplication::activeWindow(); active && active != window)
            m_openedBy[window] = active;
        return;
    }
    // With no title bar of its own, the window's title is what a screen reader calls it.
    const QString title = window->windowTitle();
    if (window->accessibleName().isEmpty() || window->accessibleName() == window->property(GivenName).toString()) {
        window->setAccessibleName(title);
        window->setProperty(GivenName, title);
    }
    if (m_focusBefore.find(window) == m_focusBefore.end())
        m_focusBefore[window] = QApplication::focusWidget();
    window->raise();
    restack();
    focusInto(window);
}

void StageWindows::putOnStage(QWidget *window)
{
    QWidget *owner = window->parentWidget();
    // The main window's palette is the stage's black; a window keeps the one windows have.
    window->setPalette(QApplication::palette(window));
    window->setParent(&m_stageWidget, Qt::SubWindow);
    window->setAutoFillBackground(true);
    window->setProperty(OnStage, true);
    auto *title = new TitleBar(&m_stageWidget);
    title->setObjectName(QStringLiteral("stageWindowTitle"));
    title->setFocusPolicy(Qt::NoFocus);
    title->hide();
    m_titles[window] = title;
    connect(window, &QObject::destroyed, title, [this, window, title] {
        m_titles.erase(window);
        delete title;
    });
    // It goes with the window that opened it, as a window of that window's own would.
    if (owner && owner != &m_stageWidget)
        connect(owner, &QObject::destroyed, window, [window] { delete window; });
}

void StageWindows::focusInto(QWidget *window)
{
    const auto takes = [window](QWidget *w) {
        return w && window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled()
               && (w->focusPolicy() & Qt::TabFocus);
    };
    // Where the keyboard was when it last left, else the default button, else the first control.
    QWidget *target = window->focusWidget();
    if (!takes(target)) {
        target = nullptr;
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->isDefault() && takes(button)) {
                target = button;
                break;
            }
    }
    for (QWidget *w = window->nextInFocusChain(); !target && w && w != window; w = w->nextInFocusChain())
        if (takes(w))
            target = w;
    (target ? target : window)->setFocus(Qt::ActiveWindowFocusReason);
}

void StageWindows::hiddenFromStage(QWidget *window)
{
    const auto found = m_focusBefore.find(window);
    const QPointer<QWidget> before = found != m_focusBefore.end() ? found->second : nullptr;
    if (found != m_focusBefore.end())
        m_focusBefore.erase(found);
    if (const auto title = m_titles.find(window); title != m_titles.end() && title->second)
        title->second->hide();
    restack(window);
    // The keyboard goes back where it was before the window opened, as it does when a window
    // of its own closes.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != window && !window->isAncestorOf(focus))
        return;
    if (before && before != window && !window->isAncestorOf(before) && before->isVisible() && before->isEnabled()) {
        before->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    QList<QWidget *> shown = shownOnStage();
    shown.removeAll(window);
    if (!shown.isEmpty())
        focusInto(shown.last());
    else
        m_stageWidget.setFocus(Qt::ActiveWindowFocusReason);
}

void StageWindows::closedOwnWindow(QWidget *window)
{
    const auto found = m_openedBy.find(window);
    if (found == m_openedBy.end())
        return;
    const QPointer<QWidget> opener = found->second;
    m_openedBy.erase(found);
    // The system hands the keyboard to the main window, the closed one's parent; a window opened
    // from the Player Menu gives it back to the menu instead, or the main screen's keys would act
    // under the open menu. Asked once the window is gone, after the system's own choice. A
    // window of the game's that has the keyboard meanwhile keeps it (Qt has let go of the
    // closing one's by now).
    const QWidget *active = QApplication::activeWindow();
    if (!opener || opener == window || (active && active != window))
        return;
    QTimer::singleShot(0, opener, [opener] {
        if (opener->isVisible())
            opener->activateWindow();
    });
}

void StageWindows::restack(const QWidget *leaving)
{
    if (m_restacking)
        return;
    m_restacking = true;
    QWidget *blocking = nullptr;
    for (QWidget *w : shownOnStage())
        if (w != leaving && w->isModal())
            blocking = w;
    if (blocking) {
        if (!m_shield) {
            m_shield = new QWidget(&m_stageWidget);
            m_shield->setObjectName(QStringLiteral("stageShield"));
            // Takes the clicks and the wheel meant for what is beneath, and is not drawn.
            m_shield->setAttribute(Qt::WA_NoMousePropagation);
            m_shield->setAttribute(Qt::WA_NoSystemBackground);
            m_shield->setFocusPolicy(Qt::NoFocus);
        }
        m_shield->setGeometry(m_stageWidget.rect());
        m_shield->show();
        m_shield->stackUnder(blocking);
    } else if (m_shield) {
        m_shield->hide();
    }
    // Each title stays with its window, over the shield where its window is.
    for (QWidget *w : shownOnStage())
        if (const auto title = m_titles.find(w); title != m_titles.end() && title->second)
            title->second->stackUnder(w);
    m_restacking = false;
}

void StageWindows::drawFrame(QWidget *window)
{
    // What a window manager's frame would show: where the window ends over the dark stage.
    QPainter painter(window);
    const int width = std::max(1, scaledLength(1, m_stage.scale));
    painter.setPen(Qt::NoPen);
    painter.setBrush(window->palette().color(QPalette::Mid));
    const QRect r = window->rect();
    painter.drawRect(QRect(r.left(), r.top(), r.width(), width));
    painter.drawRect(QRect(r.left(), r.bottom() + 1 - width, r.width(), width));
    painter.drawRect(QRect(r.left(), r.top(), width, r.height()));
    painter.drawRect(QRect(r.right() + 1 - width, r.top(), width, r.height()));
}

void StageWindows::placeTitle(QWidget *window)
{
    const auto found = m_titles.find(window);
    if (found == m_titles.end() || !found->second)
        return;
    auto *title = static_cast<TitleBar *>(found->second.data());
    const qreal scale = m_stage.scale;
    const int height = scaledLength(TitleHeight, scale);
    const QRect at(window->x(), window->y() - height, window->width(), height);
    // Where the main window has no room above it, the window goes without, as it would on a
    // desktop whose top edge cut its frame.
    if (!window->isVisible() || at.top() < 0) {
        title->hide();
        return;
    }
    QFont font = window->font();
    font.setBold(true);
    font.setPixelSize(scaledLength(TitleText, scale));
    title->setFont(font);
    title->setTitle(window->windowTitle(), window->palette().color(QPalette::Midlight),
                    window->palette().color(QPalette::WindowText), scaledLength(6, scale));
    title->setGeometry(at);
    title->show();
    title->stackUnder(window);
}

void StageWindows::scaleWindow(QWidget *window)
{
    const qreal scale = m_stage.scale;
    if (window->property(ShownScale).toReal() == scale)
        return;
    window->setProperty(ShownScale, scale);
    scaleWidgets(window);
    const QSize size = scaledSize(window->property(LogicalSize).toSize(), scale);
    if (window->property(FixedSize).toBool()) {
        window->setFixedSize(size);
        return;
    }
    if (window->layout())
        window->layout()->activate();
    window->resize(size);
}

void StageWindows::scaleWidgets(QWidget *window)
{
    const qreal scale = m_stage.scale;
    QStyle *style = styleFor(scale);
    const QList<QWidget *> widgets = ownWidgets(window);
    const auto record = [](QWidget *of, const QList<QWidget *> &all) {
        for (QWidget *w : all) {
            recordWidget(w, w == of);
            if (w->layout())
                recordLayouts(w->layout());
        }
    };
    record(window, widgets);
    // A list takes its box's font when the box's changes: it is read before the box is scaled.
    for (QWidget *w : widgets)
        if (auto *combo = qobject_cast<QComboBox *>(w))
            record(combo->view()->window(), ownWidgets(combo->view()->window()));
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
            QSize least = min.isValid() ? scaledSize(min.toSize(), scale) : QSize(0, 0);
            if (wrap.isValid())
                least.setWidth(std::max(least.width(), scaledLength(wrap.toInt(), scale)));
            w->setMinimumSize(least);
        }
        const QVariant max = w->property(LogicalMax);
        if (max.isValid())
            w->setMaximumSize(scaledSize(max.toSize(), scale));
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
            scaleWidgets(combo->view()->window());
    }
}

void StageWindows::place(QWidget *window)
{
    if (m_stage.onScreen.isEmpty())
        return;
    if (isOnStage(window)) {
        const QRect stage(m_stageWidget.mapFromGlobal(m_stage.onScreen.topLeft()), m_stage.onScreen.size());
        QRect at(QPoint(), window->size());
        at.moveCenter(stage.center());
        // Inside the main window where it fits there.
        const QRect room = m_stageWidget.rect();
        if (at.width() <= room.width())
            at.moveLeft(std::clamp(at.left(), room.left(), room.right() + 1 - at.width()));
        if (at.height() <= room.height())
            at.moveTop(std::clamp(at.top(), room.top(), room.bottom() + 1 - at.height()));
        window->move(at.topLeft());
        placeTitle(window);
        return;
    }
    // The window itself is centred: its frame, the window manager's, is not known before it
    // is first shown.
    const QRect inner = window->geometry();
    const QPoint frameMargin = inner.topLeft() - window->frameGeometry().topLeft();
    QRect frame = window->frameGeometry();
    frame.moveCenter(m_stage.onScreen.center() - inner.center() + window->frameGeometry().center());
    // A window larger than the stage still opens on the screen.
    if (const QScreen *screen = m_stageWidget.screen()) {
        const QRect room = screen->geometry() | m_stageWidget.window()->geometry();
        if (frame.width() <= room.width())
            frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() + 1 - frame.width()));
        if (frame.height() <= room.height())
            frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() + 1 - frame.height()));
    }
    window->setGeometry(QRect(frame.topLeft() + frameMargin, inner.size()));
}

QStyle *StageWindows::styleFor(qreal scale)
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
