// SPDX-License-Identifier: MIT
#include "ui/stage/stageaccess.h"

#include "rules/captionnumber.h"
#include "ui/stage/announcer.h"
#include "ui/stage/speakermark.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
// The description is kept in the item's own properties, so the items need no base class of
// their own and a picture or label becomes accessible by one call.
constexpr const char *RoleProperty = "farrowindAccessRole";
constexpr const char *NameProperty = "farrowindAccessName";
constexpr const char *TitleProperty = "farrowindAccessTitle";
// Whether this property exists matters as well as its value: once setChecked() has stored it, even
// a plain button is reported as checkable.
constexpr const char *CheckedProperty = "farrowindAccessChecked";
constexpr const char *OrderProperty = "farrowindAccessOrder";

// The last order number given out by describe(). It is shared by all scenes and is not reset, so
// the numbers have gaps within one scene but still sort its items correctly.
int nextOrder = 0;

// Finds the view through the scene's own list of views, which holds those showing that scene now.
// The result is null for a null item, an item outside a scene, or a scene with no StageView on it,
// so callers test it.
StageView *viewOf(const QGraphicsObject *item)
{
    if (!item || !item->scene())
        return nullptr;
    for (QGraphicsView *view : item->scene()->views())
        if (auto *stage = qobject_cast<StageView *>(view))
            return stage;
    return nullptr;
}

// Whether the item's screen is the one in the view now.
bool onScreen(const QGraphicsObject *item)
{
    const StageView *view = viewOf(item);
    return view && view->scene() == item->scene();
}

QString figureValue(const QGraphicsObject *item)
{
    const auto *label = qobject_cast<const TextLabel *>(item);
    return label ? label->text() : QString();
}

// One control of a screen.
class StageItemAccessible : public QAccessibleObject,
                            public QAccessibleActionInterface,
                            public QAccessibleValueInterface
{
public:
    explicit StageItemAccessible(QGraphicsObject *item)
        : QAccessibleObject(item)
    {
    }

    // The cast holds because stageFactory() creates this interface after a qobject_cast to
    // QGraphicsObject has succeeded.
    QGraphicsObject *item() const { return static_cast<QGraphicsObject *>(object()); }

    QWindow *window() const override
    {
        const StageView *view = viewOf(item());
        return view ? view->window()->windowHandle() : nullptr;
    }

    // Asks Qt for the view's interface rather than building one, so the parent is the same object
    // that lists this item among its children.
    QAccessibleInterface *parent() const override
    {
        StageView *view = viewOf(item());
        return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    }
    // A control is a leaf of the accessibility tree: graphics items nested inside it are not
    // reported here, but appear beside it under the view if they were described themselves.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const StageAccess::Role role = StageAccess::role(item());
        switch (t) {
        case QAccessible::Name: return StageAccess::name(item());
        case QAccessible::Value: return role == StageAccess::Role::Figure ? figureValue(item()) : QString();
        case QAccessible::Description: return item()->toolTip();
        default: return QString();
        }
    }

    QRect rect() const override
    {
        StageView *view = viewOf(item());
        if (!view || !onScreen(item()))
            return {};
        // The scene rectangle becomes a polygon in the view, as the view may scale or turn it, and
        // its bounding box is what gets reported. The view maps to viewport coordinates, so the
        // viewport, not the view, converts the corner to screen coordinates.
        const QRect inView = view->mapFromScene(item()->sceneBoundingRect()).boundingRect();
        return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }

    QAccessible::Role role() const override
    {
        switch (StageAccess::role(item())) {
        case StageAccess::Role::Button: return QAccessible::Button;
        case StageAccess::Role::CheckBox: return QAccessible::CheckBox;
        case StageAccess::Role::RadioButton: return QAccessible::RadioButton;
        case StageAccess::Role::Label:
        // Labels and figures share the static text role; a figure differs by also offering the
        // value interface in interface_cast().
        case StageAccess::Role::Figure: return QAccessible::StaticText;
        case StageAccess::Role::Image: return QAccessible::Graphic;
        case StageAccess::Role::None: break;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QGraphicsObject *i = item();
        s.invisible = !i->isVisible() || !onScreen(i);
        s.offscreen = s.invisible;
        s.disabled = !i->isEnabled();
        const StageAccess::Role r = StageAccess::role(i);
        if (StageAccess::takesFocus(i)) {
            s.focusable = true;
            const StageView *view = viewOf(i);
            // Focus within the scene is not enough: the view must hold the keyboard focus too, or
            // the item would be reported as focused while another widget receives the keys.
            s.focused = i->hasFocus() && view && view->hasFocus();
        }
        // The chosen one of a row of plain buttons becomes checkable here through its stored
        // property, without a role of its own.
        if (r == StageAccess::Role::CheckBox || r == StageAccess::Role::RadioButton
            || i->property(CheckedProperty).isValid()) {
            s.checkable = true;
            s.checked = StageAccess::isChecked(i);
        }
        if (r == StageAccess::Role::Figure || r == StageAccess::Role::Label)
            s.readOnly = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Each cast matters: the base classes lie at different addresses inside this object, so a
        // bare this returned as void pointer would be read as the wrong interface. Null tells Qt
        // that the item does not offer the interface.
        if (type == QAccessible::ActionInterface && StageAccess::takesFocus(item()))
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::ValueInterface && StageAccess::role(item()) == StageAccess::Role::Figure)
            return static_cast<QAccessibleValueInterface *>(this);
        return nullptr;
    }

    // The action: what a click does. It runs from the event loop, so a screen that waits in
    // a loop of its own (the scorecard) does not hold up the screen reader's call.
    QStringList actionNames() const override
    {
        const StageAccess::Role r = StageAccess::role(item());
        const QString act = r == StageAccess::Role::CheckBox ? toggleAction() : pressAction();
        return {act, setFocusAction()};
    }
    void doAction(const QString &action) override
    {
        QGraphicsObject *i = item();
        if (action == setFocusAction()) {
            // OtherFocusReason is not a mouse reason, so focusIn() turns the focus ring on for a
            // control focused this way.
            if (i->isVisible() && i->isEnabled())
                i->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Both press and toggle are taken whatever the role, and both end in the same click.
        if (action != pressAction() && action != toggleAction())
            return;
        // The item is the timer's context, so the call is dropped if the item is destroyed first.
        // The method is found by name, so a pressable item class must have an invokable click(),
        // as PictureButton and SpeakerMark do.
        QTimer::singleShot(0, i, [target = QPointer<QGraphicsObject>(i)] {
            if (target)
                QMetaObject::invokeMethod(target, "click");
        });
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // A figure's number, for readers that show a value.
    QVariant currentValue() const override { return CaptionNumber::value(figureValue(item())); }
    // Does nothing, in keeping with the read-only state that state() reports for figures.
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }
};

// The game's window: its children are the controls of the screen it shows, and the voice
// that announces what happens.
class StageViewAccessible : public QAccessibleWidget
{
public:
    explicit StageViewAccessible(StageView *view)
        : QAccessibleWidget(view, QAccessible::Window)
    {
    }

    StageView *view() const { return static_cast<StageView *>(widget()); }

    // Builds the list afresh on each call: described items in order, hidden ones included, then
    // announcers, then windows on the stage. child(), childCount() and indexOfChild() all use it,
    // so their indexes agree as long as nothing is added or removed between calls.
    QList<QObject *> children() const
    {
        QList<QObject *> list;
        for (QGraphicsObject *item : StageAccess::items(view()->scene()))
            list << item;
        for (Announcer *announcer : view()->findChildren<Announcer *>(Qt::FindDirectChildrenOnly))
            list << announcer;
        // Windows drawn on the stage are parts of it, not windows of their own.
        for (QWidget *window : view()->windows().shownOnStage())
            list << window;
        return list;
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QObject *> list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(child->object())) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Runs from the last child to the first, so a window drawn on the stage is found before
        // the controls it covers.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface *c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // Windows on the stage come first, since a focused widget inside one of them means the
        // view itself does not have the focus.
        for (QWidget *window : view()->windows().shownOnStage())
            if (window->isAncestorOf(QApplication::focusWidget()))
                return QAccessible::queryAccessibleInterface(window);
        if (!view()->hasFocus() || !view()->scene())
            return nullptr;
        QGraphicsItem *focus = view()->scene()->focusItem();
        QGraphicsObject *object = focus ? focus->toGraphicsObject() : nullptr;
        if (object && StageAccess::takesFocus(object))
            return QAccessible::queryAccessibleInterface(object);
        return nullptr;
    }
};

// Qt tries the factory with the object's class name and then with those of its base classes. Null
// means the object is not handled here, which is also the answer for a graphics item that was
// never described.
QAccessibleInterface *stageFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("StageView"))
        return new StageViewAccessible(static_cast<StageView *>(object));
    if (className == QLatin1String("Announcer"))
        return static_cast<Announcer *>(object)->accessible();
    if (auto *item = qobject_cast<QGraphicsObject *>(object)) {
        if (item->property(RoleProperty).isValid())
            return new StageItemAccessible(item);
    }
    return nullptr;
}
} // namespace

namespace StageAccess {

void describe(QGraphicsObject *item, Role role, const QString &name)
{
    item->setProperty(RoleProperty, int(role));
    // Describing an item again gives it a new number and so moves it to the end of the order. An
    // empty name leaves an earlier one in place.
    item->setProperty(OrderProperty, ++nextOrder);
    if (!name.isEmpty())
        item->setProperty(NameProperty, name);
    // These are the same roles that takesFocus() tests; the two lists must stay equal, or an item
    // could take the focus without being reported as focusable.
    const bool focus = role == Role::Button || role == Role::CheckBox || role == Role::RadioButton;
    item->setFlag(QGraphicsItem::ItemIsFocusable, focus);
}

void setName(QGraphicsObject *item, const QString &name)
{
    if (item->property(NameProperty).toString() == name)
        return;
    item->setProperty(NameProperty, name);
    QAccessibleEvent event(item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void setTitle(TextLabel *figure, TextLabel *title)
{
    // Stored as a plain QObject pointer, the type name() and textChanged() read back. The title is
    // not owned and must outlive its use here, because name() reads its text each time it is
    // asked.
    figure->setProperty(TitleProperty, QVariant::fromValue(static_cast<QObject *>(title)));
}

void setChecked(QGraphicsObject *item, bool checked)
{
    const QVariant before = item->property(CheckedProperty);
    // The first call goes through even for false, because a property not yet set is invalid rather
    // than false.
    if (before.isValid() && before.toBool() == checked)
        return;
    item->setProperty(CheckedProperty, checked);
    QAccessible::State changed;
    // This marks which state changed, not its new value; the new value is read from state(), so
    // the property is stored before the event is sent.
    changed.checked = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

Role role(const QGraphicsObject *item)
{
    const QVariant r = item ? item->property(RoleProperty) : QVariant();
    return r.isValid() ? Role(r.toInt()) : Role::None;
}

QString name(const QGraphicsObject *item)
{
    // The title wins over a name that was set, and that name wins over the label's own text.
    if (const auto *title = qobject_cast<const TextLabel *>(item->property(TitleProperty).value<QObject *>()))
        return title->text();
    const QString named = item->property(NameProperty).toString();
    if (!named.isEmpty())
        return named;
    // A label without a name of its own says what it shows.
    if (const auto *label = qobject_cast<const TextLabel *>(item))
        return label->text();
    return QString();
}

bool isChecked(const QGraphicsObject *item)
{
    // The speaker answers from its own flag because a new one is unmuted with no property stored,
    // and setMuted(false) then returns early. The property alone would read as unchecked while the
    // sound is on.
    if (const auto *speaker = qobject_cast<const SpeakerMark *>(item))
        return !speaker->isMuted();
    return item->property(CheckedProperty).toBool();
}

bool takesFocus(const QGraphicsObject *item)
{
    const Role r = role(item);
    return r == Role::Button || r == Role::CheckBox || r == Role::RadioButton;
}

QList<QGraphicsObject *> items(const QGraphicsScene *scene, bool focusOnly)
{
    QList<QGraphicsObject *> list;
    if (!scene)
        return list;
    for (QGraphicsItem *item : scene->items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (!object || role(object) == Role::None)
            continue;
        if (focusOnly && !(takesFocus(object) && object->isVisible() && object->isEnabled()))
            continue;
        list << object;
    }
    // The scene returns its items in stacking order, which says nothing about reading order. Order
    // numbers are unique, so the sort has no ties to settle.
    std::sort(list.begin(), list.end(), [](const QGraphicsObject *a, const QGraphicsObject *b) {
        return a->property(OrderProperty).toInt() < b->property(OrderProperty).toInt();
    });
    return list;
}

void textChanged(QGraphicsObject *item)
{
    if (!QAccessible::isActive() || role(item) == Role::None)
        return;
    // A figure is followed by its number, so the new value is sent along; for other items the text
    // counts as the name.
    if (role(item) == Role::Figure) {
        QAccessibleValueChangeEvent event(item, CaptionNumber::value(figureValue(item)));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleEvent event(item, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // A caption names its figure: the figure's name changes with it.
    if (item->scene()) {
        for (QGraphicsObject *other : items(item->scene()))
            if (other->property(TitleProperty).value<QObject *>() == item) {
                QAccessibleEvent event(other, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
    }
}

void focusGained(QGraphicsObject *item)
{
    if (!QAccessible::isActive() || !takesFocus(item))
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

bool acceptPressKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()
                       && event->modifiers() == Qt::NoModifier;
    // The flag is set both ways, because a key event arrives already accepted and would otherwise
    // stop here. Holding Return presses once: the repeats are refused and passed on.
    event->setAccepted(press);
    return press;
}

void focusIn(QGraphicsObject *item, bool &ring, const QFocusEvent *event)
{
    // The ring flag is the item's own member, passed by reference, and stays set until focusOut()
    // clears it. Focus set by code counts like focus from the keyboard here.
    ring = event->reason() != Qt::MouseFocusReason;
    item->update();
    focusGained(item);
}

void focusOut(QGraphicsObject *item, bool &ring)
{
    ring = false;
    item->update();
}

void drawFocusRing(QPainter *painter, const QRectF &box)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const QRectF ring = box.adjusted(1.5, 1.5, -1.5, -1.5);
    // The dark pen is 4 wide and the gold one 2 on the same path, so a dark edge 1 wide remains on
    // each side of the gold.
    painter->setPen(QPen(QColor(0x20, 0x10, 0x00), 4));
    painter->drawRoundedRect(ring, 5, 5);
    painter->setPen(QPen(QColor(0xff, 0xd7, 0x40), 2));
    painter->drawRoundedRect(ring, 5, 5);
    painter->restore();
}

void install()
{
    // Makes later calls harmless, so the factory is not registered twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(stageFactory);
}

} // namespace StageAccess
