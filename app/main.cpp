// SPDX-License-Identifier: MIT
#include "accounting/settingsstore.h"
#include "cycle/gamecontroller.h"
#include "presentation/artwork.h"
#include "presentation/fatalmessage.h"
#include "presentation/highrescounter.h"
#include "presentation/quitsignals.h"
#include "presentation/singleinstance.h"
#include "presentation/sounds.h"
#include "presentation/stageview.h"
#include "rules/randomsource.h"

#include <QApplication>
#include <QDateTime>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("farrowind"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovarin"));

    SingleInstance instance;
    if (!instance.acquire())
        return 0; // another copy is running: end quietly, the screen untouched

    installFatalMessageBox();
    GameRandom random;
    SteadyCounter counter;
    Artwork art;
    Sounds sounds;
    SettingsStore store;

    StageView view;
    QObject::connect(&view, &StageView::firstFrameDrawn, &view,
                     [] { qCDebug(lcFrames) << "first-frame" << QDateTime::currentMSecsSinceEpoch(); });
    view.setWindowTitle(QStringLiteral("Tovarin"));
    // Without a window manager a full-screen request is not acted on, so cover the screen first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        view.setGeometry(screen->geometry());
    view.showFullScreen();

    GameController form({art, random, counter, &sounds, store, &view});
    QObject::connect(&form, &GameController::unloadAll, &app, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    // Every change is stored as it happens, so a signal only has to end the loop: a game in
    // flight stays stored and is finished at the next start, and the lock is released on the
    // way out.
    QuitSignals signalsToQuit;
    QObject::connect(&signalsToQuit, &QuitSignals::quitRequested, &app, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    form.start();
    return QApplication::exec();
}
