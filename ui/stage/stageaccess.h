// SPDX-License-Identifier: MIT
// What a screen reader and the keyboard see of the stage's graphics items. The items are
// drawn by one QGraphicsView, so on their own the desktop's accessibility bus would see a
// single unnamed canvas; here each control gets a role, a name, a state and the action a
// click does, and the view lists the shown screen's controls as its children.
#pragma once

#include <QRectF>
#include <QString>

class QGraphicsObject;
class QGraphicsScene;
class QPainter;
class TextLabel;

class QFocusEvent;
class QKeyEvent;

namespace StageAccess {

enum class Role {
    None,        // not seen by screen readers (a caption another item is named by, decoration)
    Button,      // pressed by Return (and Space where Space plays nothing else)
    CheckBox,    // a button that stays on or off (AUTO PLAY, the sound)
    RadioButton, // one of a set of choices (the LINES buttons)
    Label,       // text that says something on its own
    Figure,      // a number the player follows (credits, stake, won); named by its caption
    Image,       // a picture that tells something (the card)
};

// Makes the item an accessible object with this role and name; buttons, check boxes and
// radio buttons also take keyboard focus. Items are listed in the order they are described.
void describe(QGraphicsObject *item, Role role, const QString &name = QString());
void setName(QGraphicsObject *item, const QString &name);
// A figure's name is the text of its caption, so it follows the caption when that changes.
void setTitle(TextLabel *figure, TextLabel *title);
// On or off, for check boxes, radio buttons and the chosen one of a row of buttons.
void setChecked(QGraphicsObject *item, bool checked);

Role role(const QGraphicsObject *item);
QString name(const QGraphicsObject *item);
bool isChecked(const QGraphicsObject *item);
bool takesFocus(const QGraphicsObject *item);

// The described items of a scene in reading order; with focusOnly, only those that can take
// the keyboard's focus now (shown and enabled).
QList<QGraphicsObject *> items(const QGraphicsScene *scene, bool focusOnly = false);

// Tells screen readers that a figure or label now reads differently.
void textChanged(QGraphicsObject *item);
// Tells screen readers that the item has the keyboard's focus now.
void focusGained(QGraphicsObject *item);

// What every pressable stage control does with the keyboard. A press key (Return, Enter or
// Space, unmodified, not held) is accepted and true; any other key goes on to the screen.
bool acceptPressKey(QKeyEvent *event);
// The focus ring shows only for focus that came from the keyboard; screen readers are told.
void focusIn(QGraphicsObject *item, bool &ring, const QFocusEvent *event);
void focusOut(QGraphicsObject *item, bool &ring);

// The ring around the control that has the keyboard's focus: gold over a dark edge, as the
// art's own frames are, so it shows on every picture.
void drawFocusRing(QPainter *painter, const QRectF &box);

// Makes the stage's items and the game's announcements known to Qt's accessibility. Call
// once, before the first window is shown.
void install();

} // namespace StageAccess
