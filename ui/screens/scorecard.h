// SPDX-License-Identifier: MIT
// The scorecard: the pay table picture full screen on black, until "Exit Scorecard".
#pragma once

#include <QGraphicsScene>
#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>

class ImageItem;
class PictureButton;
class StageView;

// Made afresh for every opening and dropped when closed:
//     ScoreCard card(payTablePicture, view.logicalSize());
//     card.exec(view);
class ScoreCard : public QObject
{
    Q_OBJECT
public:
    // picture: the 800 x 600 pay table (PayTablePicture::compose, made once at start-up);
    // screen: the logical screen the view presents.
    // pictureAtSize, when given, draws the pay table again at the size it takes on the screen.
    ScoreCard(const QImage &picture, const QSize &screen, QObject *parent = nullptr,
              std::function<QPixmap(const QPixmap &, const QSize &)> pictureAtSize = {});

    QGraphicsScene *scene() { return &m_scene; }

    // Shows the scorecard in the view and returns when "Exit Scorecard" is pressed; the view
    // then shows the screen it showed before.
    void exec(StageView &view);

    // The picture, centred on the screen, and its button "Exit Scorecard", placed within it.
    ImageItem *payTable() const { return m_payTable; }
    PictureButton *exitButton() const { return m_exitButton; }

private:
    void centrePicture(const QSize &screen);
    void exitClicked();

    QGraphicsScene m_scene;
    ImageItem *m_payTable;
    PictureButton *m_exitButton;
    StageView *m_view = nullptr;
};
