// SPDX-License-Identifier: MIT
#include "ui/screens/scorecard.h"

#include "ui/stage/stageaccess.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QPainter>
#include <QPixmap>

namespace {
// At 15 twips to the pixel, 1620 / 15 = 108 and 585 / 15 = 39.
constexpr QSizeF ExitSize {108, 39}; // 1620 x 585 twips
// Measured in the pay table's own coordinates, since the button is its child: on an 800 pixel wide
// picture it spans 700 to 808, so its last 8 columns are clipped.
constexpr QPointF ExitPlace {700, 550};

// A plain raised grey push button face.
QPixmap buttonFace(const QSize &size)
{
    QPixmap face(size);
    face.fill(QColor(0xd4, 0xd0, 0xc8));
    QPainter p(&face);
    // The last column and row, 107 and 38 for a 108 x 39 face. The white lines stop one pixel
    // short of them, leaving the outer edge to the darkest lines, which are drawn last.
    const int r = size.width() - 1;
    const int b = size.height() - 1;
    p.setPen(Qt::white);
    p.drawLine(0, 0, r - 1, 0);
    p.drawLine(0, 0, 0, b - 1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    return face;
}
} // namespace

ScoreCard::ScoreCard(const QImage &picture, const QSize &screen, QObject *parent,
                     std::function<QPixmap(const QPixmap &, const QSize &)> pictureAtSize)
    : QObject(parent)
    , m_payTable(new ImageItem)
    , m_exitButton(new PictureButton(m_payTable))
{
    m_scene.setSceneRect(QRectF(QPointF(0, 0), screen));
    m_scene.setBackgroundBrush(Qt::black);

    m_payTable->setPicture(QPixmap::fromImage(picture));
    m_payTable->setDeviceSource(std::move(pictureAtSize));
    // The button runs past the picture's right edge and is cut off there.
    m_payTable->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    // The scene takes ownership of the picture and, through it, of its child button, so both go
    // when m_scene is destroyed with this object.
    m_scene.addItem(m_payTable);

    m_exitButton->setPicture(buttonFace(ExitSize.toSize()));
    // The bevel stays one screen pixel wide at every size.
    m_exitButton->setDeviceSource([](const QPixmap &, const QSize &size) { return buttonFace(size); });
    m_exitButton->setSize(ExitSize);
    m_exitButton->setText(tr("Exit Scorecard"), GameFont::sans(8), Qt::black);
    m_exitButton->setPos(ExitPlace);
    m_exitButton->setToolTip(tr("Exit Scorecard (Esc)"));
    connect(m_exitButton, &PictureButton::clicked, this, &ScoreCard::exitClicked);
    StageAccess::describe(m_payTable, StageAccess::Role::Image, tr("Pay table"));
    StageAccess::describe(m_exitButton, StageAccess::Role::Button, tr("Exit Scorecard"));

    // Comes after setPicture because the offset is worked out from the item's bounding rectangle.
    centrePicture(screen);
}

void ScoreCard::centrePicture(const QSize &screen)
{
    // Real division: an odd difference leaves the picture on a half pixel, still centred.
    const QSizeF picture = m_payTable->boundingRect().size();
    m_payTable->setPos((screen.width() - picture.width()) / 2.0, (screen.height() - picture.height()) / 2.0);
    m_payTable->setVisible(true);
}

void ScoreCard::exec(StageView &view)
{
    // Set just for the blocking run, so a click outside it finds null in exitClicked and closes
    // nothing.
    m_view = &view;
    view.runBlocking(&m_scene);
    m_view = nullptr;
}

void ScoreCard::exitClicked()
{
    if (m_view)
        m_view->closeBlocking();
}
