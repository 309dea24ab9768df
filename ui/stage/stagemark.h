// SPDX-License-Identifier: MIT
// The mark of a window the game draws on its stage rather than as a window of its own, kept on
// the widget itself so it goes with it.
#pragma once

#include <QVariant>
#include <QWidget>

namespace StageMark {
inline constexpr const char *OnStage = "farrowindOnStage";

inline bool isOnStage(const QWidget *w)
{
    return w->property(OnStage).toBool();
}

inline void putOnStage(QWidget *w)
{
    w->setProperty(OnStage, true);
}
} // namespace StageMark
