// SPDX-License-Identifier: MIT
// The game draws every frame in memory with Qt's raster engine and hands it over in shared
// memory. Under Wayland Qt would still load its EGL buffer integration the first time anything
// asks whether there is OpenGL, and with it Mesa (its LLVM alone maps 43 MB) for a program
// that never draws with it. The choice is the program's, made before the platform starts,
// whatever the environment says.
#pragma once

namespace SoftwareBuffers {

// Before the application is made: no hardware buffer integration.
void choose();
// Once the application has started: Qt settles its buffer integration now, and its note that
// none was loaded (a warning it gives for a name it has no plugin of) is kept quiet.
void settle();

} // namespace SoftwareBuffers
