// SPDX-License-Identifier: MIT
// The windows the game opens over its stage (dialogs, message boxes, their lists and tips)
// are laid out in logical pixels, as the stage's screens are. Each is shown at the stage's
// scale, never below 1, with its fonts, frames, gaps and places scaled before it is drawn, so
// every pixel is the device's own, and it stands centred on the stage. It follows the stage
// when the main window is resized, moved or goes full screen. On X11 they stay windows of their
// own, so their keys, focus, modality and what screen readers see of them do not change. Under
// Wayland a program cannot place its own windows (the compositor chooses, and may put them
// under a full-screen game), so there each is drawn on the stage instead: a child of the main
// window that keeps its Tab order, its Alt letters, Esc and Return to itself, and a blocking one
// keeps the stage beneath from taking clicks and keys.
#pragma once

#include "ui/stage/windowscaling.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>

class QWidget;

class StageWindows : public QObject
{
    Q_OBJECT
public:
    // The scale is the stage's (device-independent pixels per logical pixel), never below 1;
    // the stage's rectangle is in global coordinates.
    struct Stage
    {
        qreal scale = 1;
        QRect onScreen;
    };

    enum class Placement {
        OwnWindows, // windows of their own, placed by hand over the stage
        OnStage,    // parts of the main window, drawn over the stage
    };
    Q_ENUM(Placement)

    // Takes every window whose parent chain reaches `stageWidget`; `stage` says where the
    // stage stands now. The placement is the platform's: on the stage under Wayland.
    StageWindows(QWidget &stageWidget, std::function<Stage()> stage);
    ~StageWindows() override;

    static Placement platformPlacement();
    Placement placement() const { return m_placement; }
    // Before the first window is made: one already made keeps the placement it has.
    void setPlacement(Placement placement) { m_placement = placement; }

    // The windows drawn on the stage now, the lowest first.
    QList<QWidget *> shownOnStage() const;
    // Whether the stage's own keys must wait: the keyboard is in a window drawn on the stage, or
    // one that blocks the stage is open.
    bool holdKeys() const;

    // The stage was scaled or moved: every open window follows.
    void stageChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool readStage(); // true when the stage changed
    bool overStage(const QWidget *window) const;
    // A window to be drawn on the stage becomes a child of the main window before it is first
    // shown, so it never appears as a window of its own.
    void putOnStage(QWidget *window);
    // The window drawn on the stage that holds `widget`, if any.
    QWidget *stageWindowOf(QWidget *widget) const;
    void focusInto(QWidget *window);
    void hiddenFromStage(QWidget *window);
    // A window of its own closed: the one it was opened from gets the keyboard back.
    void closedOwnWindow(QWidget *window);
    // The shield that keeps clicks off everything beneath the topmost blocking window.
    void restack(const QWidget *leaving = nullptr);
    void drawFrame(QWidget *window);
    // The title a window manager would show over a window of its own, above the window drawn on
    // the stage where the main window has room for it.
    void placeTitle(QWidget *window);
    void showWindow(QWidget *window, QEvent *event);
    void place(QWidget *window);

    QWidget &m_stageWidget;
    std::function<Stage()> m_readStage;
    Stage m_stage;
    QList<QPointer<QWidget>> m_open;
    WindowScaling m_scaling;
    Placement m_placement;
    QWidget *m_shield = nullptr;                                // a child of the stage widget, made when first needed
    std::map<const QWidget *, QPointer<QWidget>> m_focusBefore; // by window on the stage
    std::map<const QWidget *, QPointer<QWidget>> m_openedBy;    // by window of its own
    bool m_restacking = false;
    std::map<const QWidget *, QPointer<QWidget>> m_titles; // by window on the stage
};
