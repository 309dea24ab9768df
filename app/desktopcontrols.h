// SPDX-License-Identifier: MIT
// The game at home on the desktop: its keys, the speaker mark, and the choices it remembers.
#pragma once

#include "app/keyboardcontrols.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

class GameAssembly;
class Preferences;
class Sounds;
class SpeakerMark;
class StageView;
class WindowMode;

// Made once the game has started. Muting (M or the speaker mark) and the window's mode
// and size are kept in the preferences; the window's size is written once it has stopped
// changing, and at the end.
class DesktopControls : public QObject
{
    Q_OBJECT
public:
    // The speaker mark's place: the bottom-left corner, left of the DOUBLE UP button.
    static constexpr QPointF SpeakerPlace {4, 572};
    static constexpr int SaveWindowAfterMs = 500;

    DesktopControls(GameAssembly &game, StageView &view, Sounds &sounds, Preferences &preferences,
                    WindowMode &windowMode, QObject *parent = nullptr);
    ~DesktopControls() override;

    void toggleMute();
    SpeakerMark *speakerMark() const { return m_speaker; }
    KeyboardControls &keys() { return m_keys; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveWindow();

    StageView &m_view;
    Sounds &m_sounds;
    Preferences &m_preferences;
    WindowMode &m_windowMode;
    SpeakerMark *m_speaker; // owned by the main screen's scene
    KeyboardControls m_keys;
    QTimer m_saveWindow;
};
