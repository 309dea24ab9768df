// SPDX-License-Identifier: MIT
#include "app/desktopcontrols.h"

#include "app/gameassembly.h"
#include "app/preferences.h"
#include "app/windowmode.h"
#include "ui/sound/sounds.h"
#include "ui/stage/speakermark.h"
#include "ui/stage/stageaccess.h"
#include "ui/stage/stageview.h"

#include <QApplication>

// Ties the sound, the window mode and the keys to the stored preferences. The remembered mute
// state is applied once at the start; after that the M key and the speaker mark both go through
// toggleMute(). A change of the window stores the mode at once but only restarts a timer for the
// geometry. A filter on the whole application watches for windows that hide, to hand the keys back
// to the stage.
DesktopControls::DesktopControls(GameAssembly &game, StageView &view, Sounds &sounds, Preferences &preferences,
                                 WindowMode &windowMode, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_sounds(sounds)
    , m_preferences(preferences)
    , m_windowMode(windowMode)
    , m_speaker(new SpeakerMark)
    , m_keys(game, view,
             {[&windowMode] { windowMode.toggleFullScreen(); }, [&windowMode] { windowMode.setFullScreen(false); },
              [this] { toggleMute(); }})
{
    m_sounds.setMuted(m_preferences.muted());
    m_speaker->setMuted(m_sounds.isMuted());
    m_speaker->setToolTip(tr("Sound on or off (M)"));
    StageAccess::describe(m_speaker, StageAccess::Role::CheckBox, tr("Sound"));
    m_speaker->setZValue(10);
    m_speaker->setPos(game.screen().layout().playingArea.topLeft() + SpeakerPlace);
    // The scene takes ownership here, which is why the destructor does not delete the mark.
    game.screen().scene()->addItem(m_speaker);
    connect(m_speaker, &SpeakerMark::clicked, this, &DesktopControls::toggleMute);

    m_saveWindow.setSingleShot(true);
    m_saveWindow.setInterval(SaveWindowAfterMs);
    connect(&m_saveWindow, &QTimer::timeout, this, &DesktopControls::saveWindow);
    connect(&m_windowMode, &WindowMode::changed, this, [this] {
        m_preferences.setFullScreen(m_windowMode.isFullScreen());
        // Starting a running timer begins its wait again: changes at 0, 200 and 400 ms lead to one
        // save at 900 ms.
        m_saveWindow.start();
    });
    qApp->installEventFilter(this);
}

DesktopControls::~DesktopControls()
{
    qApp->removeEventFilter(this);
    // A change still waiting for the timer would be lost here, so it is written now; the
    // preferences and the window mode must outlive this object.
    if (m_saveWindow.isActive())
        saveWindow();
}

void DesktopControls::toggleMute()
{
    // The mark and the preference take the state back from the sounds, so all three agree.
    m_sounds.setMuted(!m_sounds.isMuted());
    m_speaker->setMuted(m_sounds.isMuted());
    m_preferences.setMuted(m_sounds.isMuted());
}

// When the Player Menu or a message box goes, the keys go back to the game. Without a window
// manager nothing else would give them back, and the game could no longer be played by keys.
bool DesktopControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched != &m_view && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && m_view.isVisible())
        QTimer::singleShot(0, &m_view, [view = &m_view] {
            // Asked only once control is back in the event loop: a dialog or popup open by then
            // keeps the keys.
            if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
                view->activateWindow();
        });
    return QObject::eventFilter(watched, event);
}

void DesktopControls::saveWindow()
{
    m_saveWindow.stop();
    m_preferences.setWindowGeometry(m_windowMode.windowGeometry());
}
