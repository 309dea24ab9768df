// SPDX-License-Identifier: MIT
// The player's own choices for this desktop: full screen or a window, and sound on or off.
#pragma once

#include "machine/saferplay.h"

#include <QRect>
#include <QString>

class QVariant;

// Kept apart from the meters, in $XDG_CONFIG_HOME/farrowind/Preferences.ini:
//     [window]  fullScreen=true, x, y, width, height  (the window's place when not full screen)
//     [sound]   muted=false
//     [safety]  gameLimit=0, lossLimit=0, winLimit=0 (autoplay limits, 0 off),
//               realityCheckMinutes=60 (0 off), sessionLine=true, quietSmallReturns=false
// Read once at construction; every change is written and synced at once. A file that cannot
// be written logs a warning and the game goes on with the choice in force.
class Preferences
{
public:
    Preferences();

    static QString filePath();

    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    // The window's last geometry; empty when none is stored.
    QRect windowGeometry() const { return m_windowGeometry; }
    void setWindowGeometry(const QRect &geometry);
    bool muted() const { return m_muted; }
    void setMuted(bool on);
    // The safer-play choices; a value the game does not offer reads as its default.
    SaferPlaySettings saferPlay() const { return m_saferPlay; }
    void setSaferPlay(const SaferPlaySettings &settings);

private:
    void write(const QString &key, const QVariant &value);

    bool m_fullScreen = true;
    QRect m_windowGeometry;
    bool m_muted = false;
    SaferPlaySettings m_saferPlay;
};
