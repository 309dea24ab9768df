// SPDX-License-Identifier: MIT
// Every window and message box the game opens is its logical layout at the stage's scale: its
// size and its text in proportion, centred on the stage as the logical layout centres it, and
// following the stage when the main window changes size while it is open.
#include "support/gamefixture.h"
#include "support/questionbox.h"

#include "app/keyboardcontrols.h"
#include "ui/stage/stageaccess.h"

#include "ui/dialogs/dialoglayout.h"
#include "ui/dialogs/gamehistorydialog.h"
#include "ui/dialogs/gamelook.h"
#include "ui/dialogs/meterswindow.h"
#include "ui/dialogs/playermenu.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/dialogs/saferplaydialog.h"
#include "ui/dialogs/statisticswindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStyleOptionButton>

#include <cmath>
#include <functional>

namespace {
// A window as it stands: its size, the pixel size of one of its texts and its centre, the
// centre relative to the stage's.
struct Seen
{
    QSize size;
    int text = 0;
    QPoint fromStageCentre;
};

// The window kinds, each opened as the player opens it; a message box is asked for from its
// window and looked at while it waits for its answer.
struct Opened
{
    QWidget *window = nullptr;
    const char *text = nullptr; // the object name of the text measured
};

template<typename T> T *child(const QObject &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

void click(QWidget *window, const char *button)
{
    auto *b = child<QAbstractButton>(*window, button);
    QVERIFY2(b, button);
    b->click();
}

QWidget *openWindow(Game &g, const QString &kind)
{
    if (kind == QLatin1String("reality check")) {
        return &g.realityCheck();
    }
    if (kind == QLatin1String("Meters")) {
        click(&g.menu(), "metersButton"); // out of play: hidden, but it still opens them
        return g.view.findChild<MetersWindow *>();
    }
    QWidget *menu = &g.menu();
    if (kind == QLatin1String("Player Menu") || kind == QLatin1String("Take Out question"))
        return menu;
    if (kind == QLatin1String("Game History")) {
        click(menu, "historyButton");
        return g.view.findChild<GameHistoryDialog *>();
    }
    if (kind == QLatin1String("Safer play")) {
        click(menu, "saferPlayButton");
        return g.view.findChild<SaferPlayDialog *>();
    }
    click(menu, "statisticsButton");
    return g.view.findChild<StatisticsWindow *>();
}

Seen look(const QWidget *window, const char *text, const StageWindows::Stage &stage)
{
    Seen seen;
    seen.size = window->size();
    const auto *shown = child<QWidget>(*window, text);
    seen.text = shown ? QFontInfo(shown->font()).pixelSize() : -1;
    // On the desktop, for a window of its own and one drawn on the stage alike.
    seen.fromStageCentre = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).center() - stage.onScreen.center();
    return seen;
}

// Opens the window, runs `check` on it while it is up (a message box while it waits for its
// answer), then closes it.
void whileOpen(Game &g, const QString &kind, const std::function<void(QWidget *, const char *)> &check)
{
    QWidget *window = openWindow(g, kind);
    QVERIFY2(window, qPrintable(kind));
    const bool question = kind.endsWith(QLatin1String("question"));
    if (!question) {
        QVERIFY(window->isVisible());
        const char *text = kind == QLatin1String("Player Menu")    ? "amountLabel"
                           : kind == QLatin1String("Game History") ? "closeButton"
                           : kind == QLatin1String("Statistics")   ? "sessionGames"
                           : kind == QLatin1String("Safer play")   ? "sessionLine"
                           : kind == QLatin1String("Meters")       ? "credInValue"
                                                                   : "figures";
        check(window, text);
        window->hide();
        return;
    }
    const bool seen =
        whileAsked([&] { click(window, kind.startsWith(QLatin1String("Take Out")) ? "takeOutButton" : "resetButton"); },
                   [&](QMessageBox &box) { check(&box, "qt_msgbox_label"); });
    QVERIFY2(seen, qPrintable(kind));
    window->hide();
}

qreal stageScale(const QSize &window)
{
    return std::min(window.width() / 800.0, window.height() / 600.0);
}

void expectScaled(const Seen &seen, const Seen &logical, qreal scale)
{
    const QSize expected = (QSizeF(logical.size) * scale).toSize();
    QVERIFY2(std::abs(seen.size.width() - expected.width()) <= 2
                 && std::abs(seen.size.height() - expected.height()) <= 2,
             qPrintable(QStringLiteral("%1x%2, not %3x%4")
                            .arg(seen.size.width())
                            .arg(seen.size.height())
                            .arg(expected.width())
                            .arg(expected.height())));
    QVERIFY2(std::abs(seen.text - logical.text * scale) <= 1,
             qPrintable(QStringLiteral("text %1 px, not %2").arg(seen.text).arg(logical.text * scale)));
    // Centred on the stage as the logical layout centres it.
    QVERIFY2(std::abs(seen.fromStageCentre.x() - logical.fromStageCentre.x() * scale) <= 2
                 && std::abs(seen.fromStageCentre.y() - logical.fromStageCentre.y() * scale) <= 2,
             qPrintable(QStringLiteral("%1 px, %2 px from the stage's centre")
                            .arg(seen.fromStageCentre.x())
                            .arg(seen.fromStageCentre.y())));
}
} // namespace

class TestStageWindows : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }
    void init() { m_config.clear(); }

    void windowsAtTheStagesScale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<StageWindows::Placement>("placement");
        for (const auto &[placement, name] : {std::pair(StageWindows::Placement::OwnWindows, "own window"),
                                              std::pair(StageWindows::Placement::OnStage, "on the stage")})
            for (const char *kind : {"Player Menu", "Game History", "Statistics", "Safer play", "reality check",
                                     "Meters", "Take Out question", "reset question"})
                QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind) << placement;
    }
    void windowsAtTheStagesScale()
    {
        QFETCH(QString, kind);
        QFETCH(StageWindows::Placement, placement);
        Seen logical;
        for (const QSize screen : {QSize(800, 600), QSize(1024, 768), QSize(1440, 1080), QSize(2560, 1440)}) {
            // A long Take Out question: a message box must not break it at other places when larger.
            m_config.clear();
            storeCredits(2147483647, 0);
            Game g;
            g.view.windows().setPlacement(placement);
            g.view.resize(screen);
            g.view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g.view));
            const StageWindows::Stage stage = g.view.stage();
            const qreal scale = stageScale(screen);
            QCOMPARE(stage.scale, scale);
            whileOpen(g, kind, [&](QWidget *window, const char *text) {
                const Seen seen = look(window, text, stage);
                QVERIFY2(seen.text > 0, text);
                if (scale == 1) {
                    logical = seen;
                    // The logical layout centres every window on the stage.
                    QVERIFY(std::abs(seen.fromStageCentre.x()) <= 1 && std::abs(seen.fromStageCentre.y()) <= 1);
                    return;
                }
                expectScaled(seen, logical, scale);
            });
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("at %1x%2").arg(screen.width()).arg(screen.height())));
        }
    }

    // Every window the game opens, its message boxes and the lists of its choices included,
    // is in the game's one face, at the stage's scale.
    void oneFontFamilyInEveryWindow_data() { windowsAtTheStagesScale_data(); }
    void oneFontFamilyInEveryWindow()
    {
        QFETCH(QString, kind);
        QFETCH(StageWindows::Placement, placement);
        GameLook::apply(*qApp);
        Game g;
        g.session().addCredits(100);
        g.view.windows().setPlacement(placement);
        g.view.resize(1440, 1080);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        const qreal scale = g.view.stage().scale;
        const auto inGameFace = [](const QWidget *w) {
            const QFontInfo shown(w->font());
            QVERIFY2(shown.family() == QStringLiteral("Liberation Sans"),
                     qPrintable(
                         QStringLiteral("%1 (%2) is in %3")
                             .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), shown.family())));
        };
        whileOpen(g, kind, [&](QWidget *window, const char *) {
            for (QWidget *w : window->findChildren<QWidget *>())
                if (w->isVisible())
                    inGameFace(w);
            // A list opens at the size of its box's text.
            for (auto *combo : window->findChildren<QComboBox *>()) {
                combo->showPopup();
                QAbstractItemView *list = combo->view();
                QVERIFY(list->isVisible());
                inGameFace(list);
                QCOMPARE(QFontInfo(list->font()).pixelSize(), QFontInfo(combo->font()).pixelSize());
                QVERIFY(QFontInfo(combo->font()).pixelSize() >= int(12 * scale) - 1);
                combo->hidePopup();
            }
        });
    }

    // An open window follows the stage: the main window resized (as going full screen does)
    // scales it again and centres it on the stage where the stage now stands.
    void openWindowFollowsTheStage()
    {
        Game g;
        g.view.resize(800, 600);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        PlayerMenu &menu = g.menu();
        QCOMPARE(menu.size(), QSize(252, 224));
        const QRect raise = child<QWidget>(menu, "raiseButton")->geometry();

        g.view.resize(1920, 1080);
        QTRY_COMPARE(g.view.stage().scale, 1.8);
        QCOMPARE(menu.size(), QSize(454, 403));
        QCOMPARE(child<QWidget>(menu, "raiseButton")->geometry(), WindowScaling::scaled(raise, 1.8));
        QCOMPARE(QFontInfo(child<QWidget>(menu, "amountLabel")->font()).pixelSize(), 32); // 18 x 1.8
        QVERIFY((menu.geometry().center() - g.view.stage().onScreen.center()).manhattanLength() <= 2);

        // Back to the logical size: nothing is left of the larger one.
        g.view.resize(800, 600);
        QTRY_COMPARE(g.view.stage().scale, 1.0);
        QCOMPARE(menu.size(), QSize(252, 224));
        QCOMPARE(child<QWidget>(menu, "raiseButton")->geometry(), raise);
        QCOMPARE(QFontInfo(child<QWidget>(menu, "amountLabel")->font()).pixelSize(), 18);
    }

    // Drawn on the stage (as under Wayland), the menu keeps the keys a window of its own keeps:
    // Space presses its focused button, Tab stays in it, the stage's letters and arrows do
    // nothing, Esc closes it and gives the keyboard back to the stage. Its question blocks the
    // stage's clicks and keys.
    void windowOnTheStageKeepsItsKeys()
    {
        Game g;
        g.view.windows().setPlacement(StageWindows::Placement::OnStage);
        KeyboardControls keys(g.assembly, g.view, {});
        g.view.resize(1920, 1080);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowActive(&g.view));
        QWindow *window = g.view.windowHandle();
        g.session().addCredits(100);
        g.session().chooseBet(1);

        QTest::keyClick(window, Qt::Key_P);
        auto *menu = g.view.findChild<PlayerMenu *>();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->parentWidget(), &g.view);
        QVERIFY(!menu->isWindow());
        QCOMPARE(menu->size(), QSize(454, 403));
        QVERIFY(menu->isAncestorOf(QApplication::focusWidget()));

        auto *add = child<QAbstractButton>(*menu, "addCreditsButton");
        add->setFocus();
        const qint64 amount = g.session().machine().balance();
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(g.session().machine().balance() > amount); // Add Credits, not a game
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QVERIFY2(menu->isAncestorOf(QApplication::focusWidget()), "Tab left the menu");
        }
        for (const Qt::Key stageKey : {Qt::Key_A, Qt::Key_D, Qt::Key_Left, Qt::Key_Up})
            QTest::keyClick(window, stageKey);
        QCOMPARE(g.session().machine().values().betPerLine, 1);
        QVERIFY(menu->isVisible());
        const qint64 held = g.session().machine().balance();

        // The Take Out question blocks the stage: a click on a bet and Space play no game.
        const bool asked = whileAsked([&] { child<QAbstractButton>(*menu, "takeOutButton")->click(); },
                                      [&](QMessageBox &box) {
                                          QVERIFY(!box.isWindow());
                                          QVERIFY(box.isAncestorOf(QApplication::focusWidget()));
                                          QCOMPARE(QApplication::focusWidget(), box.button(QMessageBox::Yes));
                                          const QPoint bet =
                                              g.view.mapFromScene(g.s().betButtons[1]->sceneBoundingRect().center());
                                          QTest::mouseClick(window, Qt::LeftButton, {}, bet);
                                          g.view.setFocus();
                                          QTest::keyClick(window, Qt::Key_Space);
                                          QCOMPARE(g.session().machine().balance(), held);
                                          box.button(QMessageBox::No)->setFocus();
                                      });
        QVERIFY(asked);
        QCOMPARE(g.session().machine().balance(), held); // answered No: nothing taken out
        QVERIFY(menu->isAncestorOf(QApplication::focusWidget()));

        // Safer play, clicked, opens over the menu, drawn on the stage too, with the keyboard in
        // it; Esc closes it and gives the keyboard back to the menu.
        auto *saferButton = child<QWidget>(*menu, "saferPlayButton");
        QTest::mouseClick(window, Qt::LeftButton, {},
                          g.view.mapFromGlobal(saferButton->mapToGlobal(saferButton->rect().center())));
        auto *safer = g.view.findChild<SaferPlayDialog *>();
        QVERIFY(safer && safer->isVisible() && !safer->isWindow());
        QVERIFY(safer->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!g.scoreCardOpen());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!safer->isVisible());
        QVERIFY(menu->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
        QCOMPARE(QApplication::focusWidget(), &g.view);
        QTest::keyClick(window, Qt::Key_Space); // the stage's keys are back
        QVERIFY(g.session().machine().balance() < held);
    }

    // A window opened from the Player Menu gives the keyboard back to the menu when it closes,
    // drawn on the stage or a window of its own, closed by its button or by Esc: the main
    // screen's keys stay out of play while the menu is open, and the menu's Esc closes it.
    void closedWindowGivesTheKeyboardBackToTheMenu_data()
    {
        QTest::addColumn<StageWindows::Placement>("placement");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("byEscape");
        for (const auto placement : {StageWindows::Placement::OwnWindows, StageWindows::Placement::OnStage}) {
            const char *where = placement == StageWindows::Placement::OnStage ? "on the stage" : "own window";
            for (const char *kind : {"Safer play", "Game History", "Statistics"})
                for (const bool byEscape : {false, true})
                    QTest::addRow("%s, %s, %s", where, kind, byEscape ? "Esc" : "its button")
                        << placement << QString::fromLatin1(kind) << byEscape;
        }
    }
    void closedWindowGivesTheKeyboardBackToTheMenu()
    {
        QFETCH(StageWindows::Placement, placement);
        QFETCH(QString, opened);
        QFETCH(bool, byEscape);
        Game g;
        g.view.windows().setPlacement(placement);
        KeyboardControls keys(g.assembly, g.view, {});
        g.view.resize(1280, 720);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowActive(&g.view));
        g.session().addCredits(100);
        g.session().chooseBet(1);

        QTest::keyClick(g.view.windowHandle(), Qt::Key_P);
        auto *menu = g.view.findChild<PlayerMenu *>();
        QVERIFY(menu && menu->isVisible());
        QTRY_VERIFY(menu->isAncestorOf(QApplication::focusWidget()));
        QWidget *window = openWindow(g, opened);
        QVERIFY(window && window->isVisible());
        QTRY_VERIFY(window->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window);
        if (byEscape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QWidget>(*window, "closeButton"), Qt::LeftButton);
        QVERIFY(!window->isVisible());

        QTRY_VERIFY2(menu->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("the keyboard is in %1")
                                    .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                     : QStringLiteral("nothing"))));
        // A as a player presses it: where the keyboard is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QVERIFY(!g.session().machine().autoPlayOn());
        QCOMPARE(g.games(), QStringLiteral("0"));
        QVERIFY(menu->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
    }

    // A screen reader finds the menu drawn on the stage as a dialog of the game's window, by
    // its title, where it is drawn.
    void windowOnTheStageIsNamedForScreenReaders()
    {
        StageAccess::install();
        Game g;
        g.view.windows().setPlacement(StageWindows::Placement::OnStage);
        g.view.resize(1024, 768);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        PlayerMenu &menu = g.menu();
        QAccessibleInterface *stage = QAccessible::queryAccessibleInterface(&g.view);
        QAccessibleInterface *found = nullptr;
        for (int i = 0; i < stage->childCount(); ++i)
            if (stage->child(i)->object() == &menu)
                found = stage->child(i);
        QVERIFY(found);
        QCOMPARE(found->text(QAccessible::Name), PlayerMenu::tr("Player Menu"));
        QCOMPARE(found->role(), QAccessible::Dialog);
        QCOMPARE(found->rect(), QRect(menu.mapToGlobal(QPoint(0, 0)), menu.size()));
        QCOMPARE(found->parent()->object(), &g.view);
    }

    // Drawn on the stage, a window still shows its title above it, as a window manager's bar
    // would, at the stage's scale; it follows the window and goes when the window closes.
    void windowOnTheStageShowsItsTitle()
    {
        Game g;
        g.view.windows().setPlacement(StageWindows::Placement::OnStage);
        g.view.resize(1280, 720);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        PlayerMenu &menu = g.menu();
        auto *title = g.view.findChild<QWidget *>(QStringLiteral("stageWindowTitle"));
        QVERIFY(title);
        QVERIFY(title->isVisible());
        QCOMPARE(title->geometry(), QRect(menu.x(), menu.y() - 24, menu.width(), 24)); // 20 x 1.2
        QVERIFY(title->grab().toImage().pixelColor(title->width() / 2, title->height() / 2)
                != menu.palette().color(QPalette::Window));

        g.view.resize(1920, 1080);
        QTRY_COMPARE(g.view.stage().scale, 1.8);
        QCOMPARE(title->geometry(), QRect(menu.x(), menu.y() - 36, menu.width(), 36));

        menu.close();
        QVERIFY(!title->isVisible());
    }

    // In the game's look, a message box's icon and a focused button's ring are drawn at the
    // stage's scale too, as its text is: the icon at the scaled size, the ring as many pixels
    // wide as a logical pixel is.
    void iconAndFocusRingAtTheStagesScale_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("ring");
        QTest::newRow("800x600") << QSize(800, 600) << 32 << 1;
        QTest::newRow("1440x1080") << QSize(1440, 1080) << 58 << 2;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << 77 << 2;
    }
    void iconAndFocusRingAtTheStagesScale()
    {
        QFETCH(QSize, screen);
        QFETCH(int, icon);
        QFETCH(int, ring);
        GameLook::apply(*qApp);
        Game g;
        g.view.resize(screen);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        QWidget *statistics = openWindow(g, QStringLiteral("Statistics"));
        QVERIFY(statistics);
        const bool asked = whileAsked(
            [&] { click(statistics, "resetButton"); },
            [&](QMessageBox &box) {
                const auto *shown = child<QLabel>(box, "qt_msgboxex_icon_label");
                QVERIFY(shown);
                QCOMPARE(shown->pixmap().size(), QSize(icon, icon));
                // Reached with the keyboard, the No button has its ring: drawn as its
                // style draws it with the focus in it.
                QAbstractButton *no = box.button(QMessageBox::No);
                // Measured as laid out at the stage's scale.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QStyleOptionButton focused;
                focused.initFrom(no);
                focused.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
                QImage drawn(no->size(), QImage::Format_RGB32);
                drawn.fill(Qt::black);
                QPainter painter(&drawn);
                no->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &focused, &painter, no);
                painter.end();
                // The ring's gold against the button's grey.
                int wide = 0;
                while (wide < drawn.width() / 2 && QColor(drawn.pixel(wide, drawn.height() / 2)).hsvSaturation() > 100)
                    ++wide;
                QCOMPARE(wide, ring);
            });
        QVERIFY(asked);
    }
};

QTEST_MAIN(TestStageWindows)
#include "tst_stagewindows.moc"
