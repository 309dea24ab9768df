// SPDX-License-Identifier: MIT
// The game's own look for its windows: the dialogs (Player Menu, Meters, Game History and the
// message boxes) take the dark ground and bright text of the screens instead of a light
// desktop dialog over the dark game.
#pragma once

#include <QPalette>

class QApplication;

namespace GameLook {

// Dark grey and black grounds, white and yellow text, gold for the focus and selection.
QPalette palette();

// Gives every window of the program the game's palette and font, and a style that draws the
// message boxes' icons at the size they are shown; call once, before any is made.
void apply(QApplication &app);

// How far apart two colours are for the eye (WCAG contrast ratio, 1 to 21).
double contrast(const QColor &a, const QColor &b);

} // namespace GameLook
