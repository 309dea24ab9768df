// SPDX-License-Identifier: MIT
// The ways of showing the game's windows at the stage's scale, measured on the Player Menu
// over a 1920 x 1080 stage (scale 1.8): as a window of its own scaled by hand (what the game
// does on X11), as a child of the main window drawn on the stage (what it does under Wayland)
// and as a widget shown through the stage's own scene (a QGraphicsProxyWidget).
// Prints, for each: the time to show it, what one reel frame under it costs the stage, how
// sharp it is drawn, where Space goes when its Add Credits button has the focus, whether its
// Take Out question blocks the stage, and where a screen reader is told it stands.
// Runs with the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "app/gameassembly.h"
#include "app/keyboardcontrols.h"
#include "machine/gameclock.h"
#include "rules/randomsource.h"
#include "ui/art/artwork.h"
#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/gamelook.h"
#include "ui/dialogs/meterswindow.h"
#include "ui/dialogs/playermenu.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr QSize Screen(1920, 1080);
constexpr int Frames = 200;

// Mean squared brightness step between neighbouring pixels: the same picture drawn sharper
// scores higher, an enlarged bitmap lower.
double sharpness(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        const uchar *below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            const double dx = row[x + 1] - row[x];
            const double dy = below[x] - row[x];
            sum += dx * dx + dy * dy;
            ++n;
        }
    }
    return n ? sum / double(n) : 0;
}

// Median time of a synchronous repaint of the reel window's part under `area`.
double frameMs(StageView &view, const QRect &area)
{
    std::vector<double> ms;
    for (int i = 0; i < Frames; ++i) {
        QElapsedTimer t;
        t.start();
        view.viewport()->repaint(area);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

struct Figures
{
    double showMs = 0;
    double frameMs = 0;
    double sharpness = 0;
    QString spaceDid;
    bool questionBlocksStage = false;
    QRect drawnAt;
    QRect readerToldAt;
    QSize questionSize;
};

void print(const char *name, const Figures &f)
{
    std::printf("%-22s show %6.2f ms  reel frame under it %6.3f ms  sharpness %7.1f  Space: %-28s  "
                "question blocks the stage: %-3s, its size %dx%d  drawn at %d,%d %dx%d, screen reader told %d,%d "
                "%dx%d\n",
                name, f.showMs, f.frameMs, f.sharpness, qPrintable(f.spaceDid), f.questionBlocksStage ? "yes" : "no",
                f.questionSize.width(), f.questionSize.height(), f.drawnAt.x(), f.drawnAt.y(), f.drawnAt.width(),
                f.drawnAt.height(), f.readerToldAt.x(), f.readerToldAt.y(), f.readerToldAt.width(),
                f.readerToldAt.height());
}

// Whether a click on the stage's first bet button gets through while a question is up.
bool stageTakesClicks(StageView &view, GameAssembly &game)
{
    const qint64 before = game.session().machine().balance();
    const QPointF bet = game.screen().betButtons[1]->sceneBoundingRect().center();
    QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, view.mapFromScene(bet));
    return game.session().machine().balance() < before;
}

// A game takes its stake from the balance; Add Credits adds the menu's amount.
QString whatSpaceDid(GameAssembly &game, qint64 balanceBefore)
{
    const qint64 balance = game.session().machine().balance();
    if (balance < balanceBefore)
        return QStringLiteral("started a game");
    if (balance > balanceBefore)
        return QStringLiteral("pressed Add Credits");
    return QStringLiteral("nothing");
}

void waitForTheGame(GameAssembly &game)
{
    for (int i = 0; i < 500 && !game.session().canMoveMoney(); ++i)
        QTest::qWait(20);
    QTest::qWait(1500);
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GameLook::apply(app);
    QAccessible::setActive(true);

    Artwork art;
    GameRandom random(7);
    SteadyClock clock;
    StageView view;
    view.resize(Screen);
    view.show();
    GameAssembly game({art, random, clock, nullptr, &view});
    game.start();
    KeyboardControls keys(game, view, {[] {}, [] {}, [] {}});
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "the stage could not be shown\n");
        return 1;
    }
    game.session().addCredits(100000);
    game.session().chooseBet(1); // Space plays again at the bet chosen
    const QRect reels = view.mapFromScene(game.screen().reelWindow->sceneBoundingRect()).boundingRect();

    // A window of its own, scaled by hand.
    Figures own;
    {
        QElapsedTimer t;
        t.start();
        game.screen().menuButton->click();
        PlayerMenu &menu = *view.findChild<PlayerMenu *>();
        QCoreApplication::processEvents();
        own.showMs = t.nsecsElapsed() / 1e6;
        own.frameMs = frameMs(view, reels & view.viewport()->rect());
        own.sharpness = sharpness(menu.grab().toImage());
        own.drawnAt = menu.geometry();
        own.readerToldAt = QAccessible::queryAccessibleInterface(&menu)->rect();

        auto *add = menu.findChild<QAbstractButton *>(QStringLiteral("addCreditsButton"));
        menu.activateWindow();
        add->setFocus();
        const qint64 balance = game.session().machine().balance();
        QTest::keyClick(menu.windowHandle(), Qt::Key_Space);
        own.spaceDid = whatSpaceDid(game, balance);
        waitForTheGame(game);

        QTimer::singleShot(50, [&] {
            own.questionBlocksStage = !stageTakesClicks(view, game);
            if (auto *box = menu.findChild<QMessageBox *>()) {
                own.questionSize = box->size();
                box->button(QMessageBox::No)->click();
            }
        });
        menu.findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        menu.hide();
        QCoreApplication::processEvents();
    }
    const double bareFrame = frameMs(view, reels & view.viewport()->rect());

    // The same menu drawn on the stage, a child of the main window scaled by hand.
    Figures onStage;
    {
        view.windows().setPlacement(StageWindows::Placement::OnStage);
        MetersWindow meters(game.session().meters());
        PlayerMenu menu(
            game.session(), [&meters]() -> MetersWindow & { return meters; }, &view);
        QElapsedTimer t;
        t.start();
        DialogLayout::bringUp(menu);
        QCoreApplication::processEvents();
        onStage.showMs = t.nsecsElapsed() / 1e6;
        onStage.frameMs = frameMs(view, reels & view.viewport()->rect());
        onStage.sharpness = sharpness(menu.grab().toImage());
        onStage.drawnAt = QRect(menu.mapToGlobal(QPoint(0, 0)), menu.size());
        onStage.readerToldAt = QAccessible::queryAccessibleInterface(&menu)->rect();

        menu.findChild<QAbstractButton *>(QStringLiteral("addCreditsButton"))->setFocus();
        const qint64 balance = game.session().machine().balance();
        QTest::keyClick(view.windowHandle(), Qt::Key_Space);
        onStage.spaceDid = whatSpaceDid(game, balance);
        waitForTheGame(game);

        QTimer::singleShot(50, [&] {
            onStage.questionBlocksStage = !stageTakesClicks(view, game);
            for (QMessageBox *box : view.findChildren<QMessageBox *>())
                if (box->isVisible()) {
                    onStage.questionSize = box->size();
                    box->button(QMessageBox::No)->click();
                }
        });
        menu.findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        menu.hide();
        QCoreApplication::processEvents();
    }

    // The same menu as a widget of the stage's scene, at its logical place.
    Figures scene;
    {
        QElapsedTimer t;
        t.start();
        MetersWindow meters(game.session().meters());
        auto *menu = new PlayerMenu(game.session(), [&meters]() -> MetersWindow & { return meters; });
        QGraphicsProxyWidget *proxy = game.screen().scene()->addWidget(menu);
        proxy->setPos(274, 188);
        proxy->setZValue(1000);
        view.viewport()->repaint();
        scene.showMs = t.nsecsElapsed() / 1e6;
        const QRect drawn = view.mapFromScene(proxy->sceneBoundingRect()).boundingRect();
        scene.frameMs = frameMs(view, reels & view.viewport()->rect());
        scene.sharpness = sharpness(view.viewport()->grab(drawn).toImage());
        scene.drawnAt = QRect(view.viewport()->mapToGlobal(drawn.topLeft()), drawn.size());
        scene.readerToldAt = QAccessible::queryAccessibleInterface(menu)->rect();

        auto *add = menu->findChild<QAbstractButton *>(QStringLiteral("addCreditsButton"));
        view.activateWindow();
        proxy->setFocus();
        add->setFocus();
        const qint64 balance = game.session().machine().balance();
        QTest::keyClick(view.windowHandle(), Qt::Key_Space);
        scene.spaceDid = whatSpaceDid(game, balance);
        waitForTheGame(game);

        QTimer::singleShot(50, [&] {
            scene.questionBlocksStage = !stageTakesClicks(view, game);
            if (auto *box = menu->findChild<QMessageBox *>()) {
                scene.questionSize = box->size();
                box->button(QMessageBox::No)->click();
            }
        });
        menu->findChild<QAbstractButton *>(QStringLiteral("takeOutButton"))->click();
        game.screen().scene()->removeItem(proxy);
        delete proxy;
    }

    std::printf("Player Menu over a %dx%d stage, scale %.2f; a bare reel frame there costs %.3f ms\n", Screen.width(),
                Screen.height(), view.stage().scale, bareFrame);
    print("window of its own:", own);
    print("drawn on the stage:", onStage);
    print("widget of the scene:", scene);
    return 0;
}
