// SPDX-License-Identifier: MIT
#include "ui/stage/announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace {
// A notification: screen readers speak one when it shows. Each announcement shows it anew.
class AnnouncerAccessible : public QAccessibleObject
{
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleObject(announcer)
    {
    }

    Announcer *announcer() const { return static_cast<Announcer *>(object()); }

    // Null when the parent is not a widget, or when its top-level widget has no native window yet.
    QWindow *window() const override
    {
        const auto *widget = qobject_cast<QWidget *>(announcer()->parent());
        return widget ? widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        // An announcer without a parent hangs under the application, so the accessible tree stays
        // connected.
        QObject *owner = announcer()->parent();
        return QAccessible::queryAccessibleInterface(owner ? owner : qApp);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Both texts are read from the announcer at each query, so this object holds no copy that
        // could go stale.
        return t == QAccessible::Name || t == QAccessible::Description ? announcer()->lastText() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    // Nothing is drawn for an announcement, so it has no place on the screen.
    QRect rect() const override { return {}; }
};
} // namespace

Announcer::Announcer(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("announcer"));
}

QAccessibleInterface *Announcer::accessible()
{
    // Nothing here keeps the pointer: whoever asked for the interface takes it over.
    return new AnnouncerAccessible(this);
}

void Announcer::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    // Stored before the signal and the events go out, because a reader that reacts to them asks
    // for the text through lastText().
    m_last = text;
    emit announced(text);
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#endif
    // Older bridges have no announcement event: the notification's text changes and it
    // shows again, which readers speak, and an alert for those that listen for one.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    // The name change goes before the show event, so the notification appears with its new text
    // already announced as changed.
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
