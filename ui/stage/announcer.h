// SPDX-License-Identifier: MIT
// The game's voice for screen readers: a short text for what just happened (a game's result,
// a double-up card, a notice), sent once to the desktop's accessibility bus.
#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;

// Made a child of the game's window, it is listed among the window's accessible children as
// a notification whose text is the last thing said.
class Announcer : public QObject
{
    Q_OBJECT
public:
    explicit Announcer(QObject *parent = nullptr);

    void announce(const QString &text);
    QString lastText() const { return m_last; }

    // A new accessible interface for this announcer, for the accessibility factory.
    QAccessibleInterface *accessible();

signals:
    // Once per announcement, whether or not a screen reader listens.
    void announced(const QString &text);

private:
    QString m_last;
};
