// SPDX-License-Identifier: MIT
// The windows the game opens over its stage (dialogs, message boxes, their lists and tips)
// are laid out in logical pixels, as the stage's screens are. Each is shown at the stage's
// scale, never below 1, with its fonts, frames, gaps and places scaled before it is drawn, so
// every pixel is the device's own, and it stands centred on the stage. It follows the stage
// when the main window is resized, moved or goes full screen. They stay windows of their own,
// so their keys, focus, modality and what screen readers see of them do not change.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>
#include <memory>

class QLayout;
class QStyle;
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

    // Takes every window whose parent chain reaches `stageWidget`; `stage` says where the
    // stage stands now.
    StageWindows(QWidget &stageWidget, std::function<Stage()> stage);
    ~StageWindows() override;

    // The stage was scaled or moved: every open window follows.
    void stageChanged();

    // A window's size for the logical one at a scale; sizes and places round their edges.
    static QRect scaled(const QRect &logical, qreal scale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool readStage(); // true when the stage changed
    bool overStage(const QWidget *window) const;
    void showWindow(QWidget *window, QEvent *event);
    // Scales the window's own widgets (not the windows it opens) and its size.
    void scaleWindow(QWidget *window);
    void scaleWidgets(QWidget *window);
    void scaleLayout(QLayout *layout);
    void place(QWidget *window);
    QStyle *styleFor(qreal scale);

    QWidget &m_stageWidget;
    std::function<Stage()> m_readStage;
    Stage m_stage;
    QList<QPointer<QWidget>> m_open;
    std::map<int, std::unique_ptr<QStyle>> m_styles; // by scale in hundredths
};
