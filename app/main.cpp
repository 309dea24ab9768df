// SPDX-License-Identifier: MIT
#include "app/closeguard.h"
#include "app/commandline.h"
#include "app/desktopcontrols.h"
#include "app/displaycheck.h"
#include "app/fatalmessage.h"
#include "app/fontstart.h"
#include "app/gameassembly.h"
#include "app/logging.h"
#include "app/preferences.h"
#include "app/quitsignals.h"
#include "app/singleinstance.h"
#include "app/softwarebuffers.h"
#include "app/windowmode.h"
#include "machine/gameclock.h"
#include "machine/gamesession.h"
#include "machine/logging.h"
#include "machine/machinestore.h"
#include "rules/randomsource.h"
#include "ui/art/artwork.h"
#include "ui/dialogs/gamelook.h"
#include "ui/screens/gamelanguage.h"
#include "ui/sound/sounds.h"
#include "ui/stage/stageaccess.h"
#include "ui/stage/stageview.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// Neither Machine.ini nor the meter files could be believed: nothing was taken up, and the
// player chooses how to go on. "Later" leaves play stopped and every file as it is.
void askAboutUntrustedFiles(GameSession &session, QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Farrowind"), session.storeProblem(), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(QCoreApplication::translate(
        "main", "Keep the meters' figures as far as they can be read, or start again at 0. Either way every old "
                "file is kept beside the others under a dated name."));
    QPushButton *keep =
        box.addButton(QCoreApplication::translate("main", "Keep the meters' figures"), QMessageBox::AcceptRole);
    QPushButton *zero =
        box.addButton(QCoreApplication::translate("main", "Start again at 0"), QMessageBox::DestructiveRole);
    box.addButton(QCoreApplication::translate("main", "Later"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == keep)
        session.keepMeterFigures();
    else if (box.clickedButton() == zero)
        session.startAgainAtZero();
}
} // namespace

int main(int argc, char *argv[])
{
    // The player's language first: the answers to the command line are given in it too.
    QTranslator translation;
    const bool translated = GameLanguage::load(translation);

    // Before the window system and the stored files: --help, --version and a mistyped option
    // answer from a terminal with no display, and a missing display ends with one line rather
    // than Qt's abort.
    const CommandLine commandLine(argc, argv);
    if (commandLine.request() != CommandLine::Request::Play) {
        std::fputs(qPrintable(commandLine.answer(translation)),
                   commandLine.request() == CommandLine::Request::Mistake ? stderr : stdout);
        return commandLine.exitStatus();
    }
    if (const QString missing = DisplayCheck::missingDisplay(translation, commandLine.namesDisplay());
        !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return EXIT_FAILURE;
    }
    // Before the display connection, so that both are made at once.
    FontStart fontStart;
    SoftwareBuffers::choose();
    DisplayCheck::PlatformStartGuard platformStart(translation);
    QApplication app(argc, argv);
    platformStart.started();
    SoftwareBuffers::settle();
    qCInfo(lcWindow) << "display platform:" << QGuiApplication::platformName();
    QApplication::setApplicationName(QStringLiteral("farrowind"));
    QApplication::setApplicationDisplayName(QStringLiteral("Farrowind"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.farrowind.Farrowind"));
    GameLook::apply(app);
    if (translated)
        QApplication::installTranslator(&translation);

    // Early, so a Ctrl+C or a logout during start-up is not lost: it ends the loop once it runs.
    QuitSignals signalsToQuit;
    // exit(), not quit(): quit() asks the windows first, and a window that waits for its game
    // to end would keep a logout waiting.
    QObject::connect(&signalsToQuit, &QuitSignals::quitRequested, &app, [] { QApplication::exit(0); });

    SingleInstance instance;
    switch (instance.acquire()) {
    case SingleInstance::Result::Acquired: break;
    case SingleInstance::Result::AnotherCopyRunning:
        // The copy that runs is on the screen already; this one leaves it untouched.
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("main", "Farrowind: another copy is running on %1")
                                    .arg(MachineStore::folder())));
        return 1;
    case SingleInstance::Result::Unusable:
        showFatalMessageAndExit(QCoreApplication::translate("main", "The lock file %1 cannot be used: %2")
                                    .arg(instance.path(), instance.error()));
    }

    StageAccess::install();
    installFatalMessageBox();
    GameRandom random;
    SteadyClock clock;
    Artwork art;
    Preferences preferences;
    Sounds sounds;

    StageView view;
    QObject::connect(&view, &StageView::firstFrameDrawn, &view, [&art] {
        qCDebug(lcFrames) << "first-frame" << QDateTime::currentMSecsSinceEpoch() << SteadyClock::steadyNow();
        // The icon comes after the first frame, not before it.
        QTimer::singleShot(0, qApp, [&art] {
            QApplication::setWindowIcon(art.windowIcon());
#ifdef __GLIBC__
            // What start-up used and let go goes back to the system, not kept for later.
            ::malloc_trim(0);
#endif
        });
    });
    view.setWindowTitle(QStringLiteral("Farrowind"));
    WindowMode windowMode(view);
    // --fullscreen or --windowed wins over what was remembered, and is remembered in turn.
    if (commandLine.fullScreen())
        preferences.setFullScreen(*commandLine.fullScreen());
    windowMode.show(preferences.fullScreen(), preferences.windowGeometry());

    // The main screen's captions are the first text measured.
    fontStart.wait();
    GameAssembly game({art, random, clock, &sounds, &view});
    // The player's safer-play choices are the session's from the start, and kept as they change.
    game.session().setSaferPlay(preferences.saferPlay());
    QObject::connect(&game.session(), &GameSession::saferPlayChanged, &game,
                     [&] { preferences.setSaferPlay(game.session().saferPlay()); });
    QObject::connect(&game.session(), &GameSession::spinStarted, &sounds, &Sounds::prepare);
    CloseGuard closeGuard(game, view); // also carries out QUIT
    // Every change is stored as it happens, so a signal only has to end the loop: a game in
    // flight stays stored and is finished at the next start, and the lock is released on the
    // way out.
    game.start();
    if (game.session().storedFilesUntrusted())
        QTimer::singleShot(0, &view, [&] { askAboutUntrustedFiles(game.session(), &view); });
    DesktopControls desktop(game, view, sounds, preferences, windowMode);
    const int status = QApplication::exec();
    // An orderly end (QUIT, the window closed, a signal): the next start begins a new session.
    game.session().endSession();
    return status;
}
