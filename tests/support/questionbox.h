// SPDX-License-Identifier: MIT
// A message box the game asks while it waits for the answer: seen while it is up, then
// answered No.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Runs `ask`, which puts up a message box and waits for its answer; `look` sees the box while
// it is up. False when no box came up.
inline bool whileAsked(const std::function<void()> &ask, const std::function<void(QMessageBox &)> &look)
{
    bool seen = false;
    std::function<void()> answer;
    answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box drawn on the stage blocks it by itself, not as a modal window.
        for (QWidget *w : QApplication::allWidgets())
            if (!box && qobject_cast<QMessageBox *>(w) && w->isVisible())
                box = static_cast<QMessageBox *>(w);
        if (!box || !box->isVisible()) {
            QTimer::singleShot(10, answer);
            return;
        }
        look(*box);
        seen = true;
        box->button(QMessageBox::No)->click();
    };
    QTimer::singleShot(0, answer);
    ask();
    return seen;
}
