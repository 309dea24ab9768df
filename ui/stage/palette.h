// SPDX-License-Identifier: MIT
// The game's own colours, shared by the screens that draw them.
#pragma once

#include <QRgb>

namespace Palette {
// The dark grey behind the reels, the playing area and the erased win lines.
inline constexpr QRgb Background = 0xff404040;
// The yellow of the main screen's figures and titles.
inline constexpr QRgb Label = 0xffffff00;
} // namespace Palette
