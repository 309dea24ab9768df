// SPDX-License-Identifier: MIT
// A display to show the game on, made sure of before the application is made. Without one Qt
// aborts ("Reinstalling the application may fix this problem"), and a game started from a
// text console or a cron job would leave a core dump and a crash report behind.
#pragma once

#include <QString>

class QTranslator;

namespace DisplayCheck {

// The line to end with when there is surely no display: nothing chose the platform
// (QT_QPA_PLATFORM, Qt's -platform or -display option) and neither DISPLAY nor
// WAYLAND_DISPLAY is set. Empty when there may be one.
QString missingDisplay(const QTranslator &language, bool namedOnCommandLine);

// The one line for a platform that could not start, from Qt's first complaint: a plugin that
// is missing or cannot start is named, a display that cannot be reached is "no display".
QString startFailureLine(const QTranslator &language, const QString &reason);

// While one lives, a platform that cannot start (a display that is gone, a platform plugin
// that is missing) ends the program with one line and exit status 1 instead of Qt's abort.
// Qt's messages meanwhile are held back: once the application has started they go out as
// they came; if it cannot start, the line says why in their place.
class PlatformStartGuard
{
public:
    explicit PlatformStartGuard(const QTranslator &language);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

    // The application has started: the held messages go out, and Qt's own handling is back.
    void started();

private:
    bool m_watching = true;
};

} // namespace DisplayCheck
