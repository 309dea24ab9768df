// SPDX-License-Identifier: MIT
// The one full-screen view: shows one screen (scene) at a time, scaled to fit with black bars.
#pragma once

#include "ui/stage/framepacer.h"
#include "ui/stage/stagewindows.h"
#include <QGraphicsView>

#include <QList>
#include <QSize>

class QEventLoop;

class StageView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit StageView(QWidget *parent = nullptr);

    // A scene property (QRectF, scene coordinates) naming an area its items paint completely.
    static constexpr const char *OpaqueAreaProperty = "farrowindOpaqueArea";

    // The logical screen the scenes are laid out for (800 x 600 while the game runs).
    void setLogicalSize(const QSize &size);
    QSize logicalSize() const { return m_logical; }

    // The scale the logical screen is drawn at and where it stands on the desktop; the windows
    // opened over the stage follow it.
    StageWindows::Stage stage() const;
    StageWindows &windows() const { return *m_windows; }
    // When the next frame of what moves on the stage is drawn: at the display's pace.
    FramePacer &framePacer() const { return *m_framePacer; }

    // The parts of rect outside hole, as up to four rectangles.
    static QList<QRectF> around(const QRectF &rect, const QRectF &hole);
    // The scale at which a logical screen fills as much of `room` as its shape lets it.
    static qreal fitScale(QSize room, QSize logical);

    // Puts a screen in the view; its scene rect is the logical screen.
    void showScene(QGraphicsScene *scene);

    // Shows a screen and waits in a local event loop until closeBlocking(); then the screen
    // that was shown before comes back.
    void runBlocking(QGraphicsScene *scene);
    void closeBlocking();

signals:
    // Emitted after the first frame has been drawn.
    void firstFrameDrawn();
    // A screen was put in the view (or the view was emptied: null).
    void sceneShown(QGraphicsScene *scene);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    // Tab and Shift+Tab move between the shown screen's controls in reading order.
    bool focusNextPrevChild(bool next) override;

private:
    void fit();

    QSize m_logical {800, 600};
    StageWindows *m_windows;  // a child of the view
    FramePacer *m_framePacer; // a child of the view
    QEventLoop *m_blockingLoop = nullptr;
    bool m_firstFrameSeen = false;
    bool m_paintWaits = false; // for the compositor's next frame
};
