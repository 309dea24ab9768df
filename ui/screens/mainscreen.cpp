// SPDX-License-Identifier: MIT
#include "ui/screens/mainscreen.h"
#include "ui/stage/palette.h"

#include "ui/art/artwork.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QBrush>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {
// The black playing area; it leaves the reel window, which covers itself, unpainted.
class PlayingArea : public QGraphicsRectItem
{
public:
    PlayingArea(const QRectF &rect, const QRectF &hole)
        : QGraphicsRectItem(rect)
        , m_hole(hole)
    {
        setPen(Qt::NoPen);
        setBrush(Qt::black);
        // Without this flag Qt reports the whole item as exposed, and paint() would fill far more
        // than the part that needs updating.
        setFlag(ItemUsesExtendedStyleOption);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override
    {
        // The exposed area is first cut to the item's own rectangle, then filled piece by piece
        // around the hole. The hole is in the item's own coordinates.
        for (const QRectF &part : StageView::around(option->exposedRect & rect(), m_hole))
            painter->fillRect(part, brush());
    }

private:
    QRectF m_hole;
};

// Entry 0 is a filler, so that buttons numbered 1 to 5 index both tables directly: button 3 stands
// for a bet of 5 and for 5 lines.
constexpr int BetValues[6] = {0, 1, 2, 5, 10, 20};
constexpr int LineCounts[6] = {0, 1, 3, 5, 7, 10};

PictureButton *button(QGraphicsItem *parent, QGraphicsScene *scene, const QRect &place, const QPixmap &picture,
                      const Artwork &art)
{
    auto *b = new PictureButton(parent);
    b->setDeviceSource(art.deviceSource());
    // A child item joins its parent's scene by itself; only an item without a parent has to be
    // added, and its place then counts in scene coordinates.
    if (!parent)
        scene->addItem(b);
    b->setPos(place.topLeft());
    b->setSize(place.size());
    b->setPicture(picture);
    return b;
}
} // namespace

// Builds the whole scene once, in an order that matters: the pictures are loaded before the
// buttons that show them, and the playing area is made before the items and labels that take it as
// parent. Items inside the area are placed relative to its corner, so they move with it when the
// screen size changes.
MainScreen::MainScreen(const Artwork &art, int screenWidth, int screenHeight)
    : m_layout(MainLayout::compute(screenWidth, screenHeight))
{
    m_scene.setSceneRect(0, 0, screenWidth, screenHeight);
    m_scene.setBackgroundBrush(QColor::fromRgb(Palette::Background));
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex); // few items, many updates

    for (int i = 1; i <= 5; ++i) {
        // The picture names carry the value, not the button's number: button 4 loads "bet10" and
        // "bet10-sel", and its lines pictures are "lines7" and "lines7-sel".
        betPictures[i] = art.pixmap(QStringLiteral("bet%1").arg(BetValues[i]));
        betSelectedPictures[i] = art.pixmap(QStringLiteral("bet%1-sel").arg(BetValues[i]));
        linePictures[i] = art.pixmap(QStringLiteral("lines%1").arg(LineCounts[i]));
        lineSelectedPictures[i] = art.pixmap(QStringLiteral("lines%1-sel").arg(LineCounts[i]));
    }
    autoPlayPicture = art.pixmap(QStringLiteral("autoplay"));
    autoPlayStopPicture = art.pixmap(QStringLiteral("autoplay-stop"));
    for (int line = 1; line <= 10; ++line) {
        platePictures[line] = art.pixmap(QStringLiteral("plate%1").arg(line));
        plateOffPictures[line] = art.pixmap(QStringLiteral("plate%1-off").arg(line));
    }

    // The rectangle starts at 0,0 and the item is then moved into place, so the children and the
    // hole can use the layout's coordinates inside the playing area.
    playingArea = new PlayingArea(QRectF(QPointF(0, 0), m_layout.playingArea.size()), QRectF(m_layout.reelWindow));
    m_scene.addItem(playingArea);
    playingArea->setPos(m_layout.playingArea.topLeft());
    // This property is in scene coordinates, hence the shift: on a 1024 by 768 screen the playing
    // area stands at 112,84 and the reel window, 36,108 inside it, at 148,192.
    m_scene.setProperty(StageView::OpaqueAreaProperty,
                        QRectF(m_layout.reelWindow.translated(m_layout.playingArea.topLeft())));
    // The bottom row of the bet buttons reaches one pixel below the area and is cut off there.
    playingArea->setFlag(QGraphicsItem::ItemClipsChildrenToShape);

    reelWindow = new ReelWindowItem(playingArea);
    reelWindow->setPos(m_layout.reelWindow.topLeft());

    dollarPlate = new ImageItem(playingArea);
    dollarPlate->setDeviceSource(art.deviceSource());
    dollarPlate->setPicture(art.pixmap(QStringLiteral("dollar-plate")));
    dollarPlate->setPos(FixedPlaces::dollarPlate.topLeft());

    for (int i = 1; i <= 5; ++i) {
        // The first lines button starts out as the chosen one, with its selected picture and
        // disabled, while all the bet buttons start unmarked.
        lineButtons[i] = button(playingArea, &m_scene, m_layout.lineButtons[i],
                                i == 1 ? lineSelectedPictures[i] : linePictures[i], art);
        lineButtons[i]->setEnabled(i != 1);
        betButtons[i] = button(playingArea, &m_scene, m_layout.betButtons[i], betPictures[i], art);
    }
    doubleUpButton =
        button(playingArea, &m_scene, m_layout.doubleUpButton, art.pixmap(QStringLiteral("doubleup")), art);
    doubleUpButton->setVisible(false);

    // The plates start hidden, with no picture or position; both must be set before a plate is
    // shown.
    for (int i = 1; i <= 20; ++i) {
        linePlates[i] = new ImageItem(playingArea);
        linePlates[i]->setDeviceSource(art.deviceSource());
        linePlates[i]->setVisible(false);
    }

    using namespace FixedPlaces;
    // The boxes share their names with the labels. Inside this class the plain name means the
    // member, so the box has to be written with FixedPlaces:: in front.
    stakeValue = label(FixedPlaces::stakeValue, QStringLiteral("0"), 18, Qt::AlignRight, true);
    stakeTitle =
        label(FixedPlaces::stakeTitle, QCoreApplication::translate("MainScreen", "Bet"), 18, Qt::AlignLeft, false);
    winValue = label(FixedPlaces::winValue, QStringLiteral("0"), 18, Qt::AlignRight, true);
    winTitle = label(FixedPlaces::winTitle, QCoreApplication::translate("MainScreen", "Won"), 18, Qt::AlignLeft, false);
    balanceTitle = label(FixedPlaces::balanceTitle, QCoreApplication::translate("MainScreen", "Credits"), 13.5,
                         Qt::AlignLeft, false);
    // The numbers grow to the right of their narrow boxes rather than being cut off.
    balanceValue = label(FixedPlaces::balanceValue, QStringLiteral("0"), 13.5, Qt::AlignLeft, true);
    returnTitle = label(FixedPlaces::returnTitle, QCoreApplication::translate("MainScreen", "Return"), 13.5,
                        Qt::AlignLeft, false);
    returnValue = label(FixedPlaces::returnValue, QStringLiteral("0"), 13.5, Qt::AlignLeft, true);
    percentTitle = label(FixedPlaces::percentTitle, QCoreApplication::translate("MainScreen", "Percent"), 13.5,
                         Qt::AlignLeft, false);
    // The percentage keeps to its box: a long quotient would run through the "%" beside it.
    percentValue = label(FixedPlaces::percentValue, QStringLiteral("0"), 13.5, Qt::AlignLeft, false);
    percentValue->setClipped(true);
    percentSign = label(FixedPlaces::percentSign, QStringLiteral("%"), 13.5, Qt::AlignLeft, false);
    // Centred over the reels and clear of the menu panel beside them. A long notice (the store's
    // failure names a folder) wraps onto further lines over the reels' top rather than running
    // off the screen.
    const int clearOfMenu = std::max(0, m_layout.reelWindow.right() + 1 - FixedPlaces::menuPanel.left());
    notice =
        label(QRect(m_layout.reelWindow.left() + clearOfMenu, m_layout.reelWindow.top() - FixedPlaces::noticeHeight,
                    m_layout.reelWindow.width() - 2 * clearOfMenu, FixedPlaces::noticeHeight),
              QString(), 13.5, Qt::AlignHCenter, true);
    notice->setWordWrap(true);
    notice->setBackground(Qt::black);
    notice->setVisible(false);
    sessionLine = label(FixedPlaces::sessionLine, QString(), 9, Qt::AlignLeft, true);
    sessionLine->setWordWrap(true);

    // The panel draws nothing, having no pen and no brush; it only carries the menu button, whose
    // place counts from the panel's corner and so comes to 726,83 in the playing area.
    menuPanel = new QGraphicsRectItem(QRectF(QPointF(0, 0), FixedPlaces::menuPanel.size()), playingArea);
    menuPanel->setPen(Qt::NoPen);
    menuPanel->setPos(FixedPlaces::menuPanel.topLeft());
    menuButton = button(menuPanel, &m_scene, FixedPlaces::menuButton, art.pixmap(QStringLiteral("menu")), art);

    // These three have no parent because they follow the screen's edge, not the playing area. On
    // an 800 by 600 screen they overlap that area, and being added to the scene after it they are
    // drawn on top.
    autoPlayButton = button(nullptr, &m_scene, m_layout.autoPlayButton, autoPlayPicture, art);
    scoreCardButton = button(nullptr, &m_scene, m_layout.scoreCardButton, art.pixmap(QStringLiteral("scorecard")), art);
    quitButton = button(nullptr, &m_scene, m_layout.quitButton, art.pixmap(QStringLiteral("quit")), art);
    describe();
}

MainScreen::~MainScreen() = default;

// Every label is a child of playingArea, which must therefore exist before the first call, and box
// is in that area's coordinates. With autoSize the label may outgrow its box, as the figures need;
// without it the box keeps its size. Callers give only the horizontal alignment, as the text is
// set at the top here.
TextLabel *MainScreen::label(const QRect &box, const QString &text, double points, Qt::Alignment align, bool autoSize)
{
    auto *l = new TextLabel(playingArea);
    l->setFont(GameFont::sans(points, true));
    l->setColour(QColor::fromRgb(Palette::Label));
    l->setGeometry(box);
    l->setAlignment(align | Qt::AlignTop);
    l->setAutoSize(autoSize);
    l->setText(text);
    return l;
}
