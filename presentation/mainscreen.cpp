// SPDX-License-Identifier: MIT
#include "presentation/mainscreen.h"

#include "presentation/artwork.h"
#include "presentation/stageitems.h"
#include "presentation/stageview.h"
#include "presentation/targetitem.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>
#include <QStyleOptionGraphicsItem>

namespace {
// The black playing area; it leaves the reel window, which covers itself, unpainted.
class PlayingArea : public QGraphicsRectItem
{
public:
    // Both rectangles are in the item's own coordinates, so the hole needs no shift when the item
    // is moved.
    PlayingArea(const QRectF &rect, const QRectF &hole)
        : QGraphicsRectItem(rect)
        , m_hole(hole)
    {
        // A pen would widen the item's bounding rectangle by half its width; without one the area
        // is exactly the rectangle given.
        setPen(Qt::NoPen);
        setBrush(Qt::black);
        // Without this flag Qt passes the whole bounding rectangle as exposedRect, and the test in
        // paint() could not tell that just the hole needs drawing.
        setFlag(ItemUsesExtendedStyleOption);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // Skips the fill only when the exposed part lies wholly in the hole. If it reaches past
        // the edge, the black is painted under the hole too, and the reel window, a child item, is
        // drawn over it afterwards.
        if (m_hole.contains(option->exposedRect))
            return;
        QGraphicsRectItem::paint(painter, option, widget);
    }

private:
    QRectF m_hole;
};

// Slot 0 is a filler so that the index equals the button number. The values also form picture
// names: button 4 uses "bet10" and, from the next table, "lines7".
constexpr int BetValues[6] = {0, 1, 2, 5, 10, 20};
constexpr int LineCounts[6] = {0, 1, 3, 5, 7, 10};

// The place is relative to the parent, or to the scene when there is none. A button without a
// parent has to be added to the scene here, which then owns it; one with a parent belongs to that
// parent.
PictureButton *button(QGraphicsItem *parent, QGraphicsScene *scene, const QRect &place, const QPixmap &picture)
{
    auto *b = new PictureButton(parent);
    if (!parent)
        scene->addItem(b);
    b->setPos(place.topLeft());
    b->setSize(place.size());
    b->setPicture(picture);
    return b;
}
} // namespace

MainScreen::MainScreen(const Artwork &art, int ScreenWidth, int ScreenHeight)
    : m_layout(MainLayout::compute(ScreenWidth, ScreenHeight))
{
    // One scene unit stands for one unit of the screen size, so rectangles the layout gives "on
    // the screen" can be used as scene positions unchanged.
    m_scene.setSceneRect(0, 0, ScreenWidth, ScreenHeight);
    m_scene.setBackgroundBrush(QColor::fromRgb(BackColour));
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex); // few items, many updates

    for (int i = 1; i <= 5; ++i) {
        imgBet[i] = art.pixmap(QStringLiteral("bet%1").arg(BetValues[i]));
        imgBetSel[i] = art.pixmap(QStringLiteral("bet%1-sel").arg(BetValues[i]));
        imgLines[i] = art.pixmap(QStringLiteral("lines%1").arg(LineCounts[i]));
        imgLinesSel[i] = art.pixmap(QStringLiteral("lines%1-sel").arg(LineCounts[i]));
    }
    imgAutoPlay = art.pixmap(QStringLiteral("autoplay"));
    imgAutoPlayStop = art.pixmap(QStringLiteral("autoplay-stop"));
    for (int line = 1; line <= 10; ++line) {
        imgPayEnabled[line] = art.pixmap(QStringLiteral("plate%1").arg(line));
        imgPayDisabled[line] = art.pixmap(QStringLiteral("plate%1-off").arg(line));
    }

    // The rectangle starts at 0,0 and the item is moved into place afterwards. That makes its own
    // coordinates those of the layout's "inside GameContainer" rectangles, so Target can serve
    // directly as the hole and children can use their layout places as they are.
    GameContainer = new PlayingArea(QRectF(QPointF(0, 0), m_layout.GameContainer.size()), QRectF(m_layout.Target));
    m_scene.addItem(GameContainer);
    GameContainer->setPos(m_layout.GameContainer.topLeft());
    // The property is in scene coordinates, so the area's corner is added: with the area at 100,50
    // and the reel window at 30,40 inside it, the result starts at 130,90.
    m_scene.setProperty(StageView::OpaqueAreaProperty, QRectF(m_layout.Target.translated(m_layout.GameContainer.topLeft())));
    // The bottom row of the bet buttons reaches one pixel below the area and is cut off there.
    GameContainer->setFlag(QGraphicsItem::ItemClipsChildrenToShape);

    // Fills exactly the hole that the playing area leaves unpainted, so the two must keep the same
    // rectangle.
    Target = new TargetItem(m_layout.Target.size(), GameContainer);
    Target->setPos(m_layout.Target.topLeft());

    Picture1 = new ImageItem(GameContainer);
    Picture1->setPicture(art.pixmap(QStringLiteral("dollar-plate")));
    Picture1->setPos(FixedPlaces::Picture1.topLeft());

    for (int i = 1; i <= 5; ++i) {
        cmdPlayLines[i] = button(GameContainer, &m_scene, m_layout.cmdPlayLines[i], i == 1 ? imgLinesSel[i] : imgLines[i]);
        // The one-line button starts out selected, with its "-sel" picture, and is disabled
        // because its choice is already in force. No bet button is preselected.
        cmdPlayLines[i]->setEnabled(i != 1);
        cmdBet[i] = button(GameContainer, &m_scene, m_layout.cmdBet[i], imgBet[i]);
    }
    cmdDoubleUp = button(GameContainer, &m_scene, m_layout.cmdDoubleUp, art.pixmap(QStringLiteral("doubleup")));
    cmdDoubleUp->setVisible(false);

    for (int i = 1; i <= 20; ++i) {
        imgPay[i] = new ImageItem(GameContainer);
        imgPay[i]->setVisible(false);
    }

    using namespace FixedPlaces;
    // The prefix is needed despite the using directive: in a member function the bare name finds
    // the MainScreen pointer of the same name before the rectangle.
    lblBetValue = label(FixedPlaces::lblBetValue, QStringLiteral("0"), 18, Qt::AlignRight, true);
    lblBet = label(FixedPlaces::lblBet, QStringLiteral("Bet"), 18, Qt::AlignLeft, false);
    lblWonValue = label(FixedPlaces::lblWonValue, QStringLiteral("0"), 18, Qt::AlignRight, true);
    lblWon = label(FixedPlaces::lblWon, QStringLiteral("Won"), 18, Qt::AlignLeft, false);
    Label5 = label(FixedPlaces::Label5, QStringLiteral("Credits"), 13.5, Qt::AlignLeft, false);
    // The numbers grow to the right of their narrow boxes rather than being cut off.
    played = label(FixedPlaces::played, QStringLiteral("0"), 13.5, Qt::AlignLeft, true);
    Label8 = label(FixedPlaces::Label8, QStringLiteral("Return"), 13.5, Qt::AlignLeft, false);
    scored = label(FixedPlaces::scored, QStringLiteral("0"), 13.5, Qt::AlignLeft, true);
    Label9 = label(FixedPlaces::Label9, QStringLiteral("Percent"), 13.5, Qt::AlignLeft, false);
    percent = label(FixedPlaces::percent, QStringLiteral("0"), 13.5, Qt::AlignLeft, true);
    Label1 = label(FixedPlaces::Label1, QStringLiteral("%"), 13.5, Qt::AlignLeft, false);

    // The button inside is placed relative to this box: 0,43 in a box at 726,40 puts it at 726,83
    // in the playing area.
    picContainer = new QGraphicsRectItem(QRectF(QPointF(0, 0), FixedPlaces::picContainer.size()), GameContainer);
    picContainer->setPen(Qt::NoPen);
    picContainer->setPos(FixedPlaces::picContainer.topLeft());
    Command2 = button(picContainer, &m_scene, FixedPlaces::Command2, art.pixmap(QStringLiteral("menu")));

    // These three have no parent, so their places are scene positions and the playing area's
    // clipping does not touch them.
    AutoPlay = button(nullptr, &m_scene, m_layout.AutoPlay, imgAutoPlay);
    cmdScoreCard = button(nullptr, &m_scene, m_layout.cmdScoreCard, art.pixmap(QStringLiteral("scorecard")));
    QuitCommand = button(nullptr, &m_scene, m_layout.QuitCommand, art.pixmap(QStringLiteral("quit")));
}

// The item pointers need no delete: m_scene is a member, and its destructor deletes the items it
// holds.
MainScreen::~MainScreen() = default;

// Makes the label a child of GameContainer, which must therefore exist first; the box is in that
// item's coordinates.
TextLabel *MainScreen::label(const QRect &box, const QString &text, double points, Qt::Alignment align, bool autoSize)
{
    auto *l = new TextLabel(GameContainer);
    l->setFont(GameFont::sans(points, true));
    l->setColour(QColor::fromRgb(LabelColour));
    l->setGeometry(box);
    l->setAlignment(align | Qt::AlignTop);
    l->setAutoSize(autoSize);
    l->setText(text);
    return l;
}
