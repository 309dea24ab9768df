// SPDX-License-Identifier: MIT
#include "ui/stage/stagewindows.h"

#include "ui/stage/stagemark.h"
#include "ui/stage/titlebar.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
// The name a window drawn on the stage was given for screen readers, so a later one of its own
// is kept.
constexpr const char *GivenName = "farrowindGivenName";
// A title bar's height and its text's, in logical pixels.
constexpr int TitleHeight = 20;
constexpr int TitleText = 12;

bool isPopup(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip;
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
        if (child->isWidgetType() && StageMark::isOnStage(static_cast<QWidget *>(child))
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
        if (StageMark::isOnStage(w))
            return w;
    return nullptr;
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
        m_scaling.scaleWindow(window, m_stage.scale);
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
        if ((window->isWindow() || StageMark::isOnStage(window)) && window->isVisible() && !isPopup(window)
            && window->minimumSize() == window->maximumSize() && m_open.contains(window))
            place(window);
        return false;
    case QEvent::Show:
        if (StageMark::isOnStage(window)) {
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
        if (StageMark::isOnStage(window))
            hiddenFromStage(window);
        else if (window->isWindow() && !isPopup(window))
            closedOwnWindow(window);
        return false;
    case QEvent::ZOrderChange:
        if (StageMark::isOnStage(window))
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
        if (StageMark::isOnStage(window))
            drawFrame(window);
        return false;
    case QEvent::WindowTitleChange:
        if (StageMark::isOnStage(window) && window->isVisible())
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
        m_scaling.scaleWidgets(window, m_stage.scale);
        if (window->windowType() == Qt::ToolTip)
            window->adjustSize();
        static_cast<QObject *>(window)->event(event);
        return;
    }
    // The window's own first showing lays it out in logical pixels (a message box works out
    // its size there): that is the size it is scaled from.
    const bool first = !WindowScaling::recorded(window);
    if (!first)
        m_scaling.scaleWindow(window, m_stage.scale);
    static_cast<QObject *>(window)->event(event);
    if (first) {
        m_scaling.record(window);
        m_scaling.scaleWindow(window, m_stage.scale);
    }
    place(window);
    if (!StageMark::isOnStage(window)) {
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
    StageMark::putOnStage(window);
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
    const int width = std::max(1, WindowScaling::length(1, m_stage.scale));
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
    const int height = WindowScaling::length(TitleHeight, scale);
    const QRect at(window->x(), window->y() - height, window->width(), height);
    // Where the main window has no room above it, the window goes without, as it would on a
    // desktop whose top edge cut its frame.
    if (!window->isVisible() || at.top() < 0) {
        title->hide();
        return;
    }
    QFont font = window->font();
    font.setBold(true);
    font.setPixelSize(WindowScaling::length(TitleText, scale));
    title->setFont(font);
    title->setTitle(window->windowTitle(), window->palette().color(QPalette::Midlight),
                    window->palette().color(QPalette::WindowText), WindowScaling::length(6, scale));
    title->setGeometry(at);
    title->show();
    title->stackUnder(window);
}

void StageWindows::place(QWidget *window)
{
    if (m_stage.onScreen.isEmpty())
        return;
    if (StageMark::isOnStage(window)) {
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
