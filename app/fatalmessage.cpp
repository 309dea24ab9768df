// SPDX-License-Identifier: MIT
#include "app/fatalmessage.h"

#include "app/gameassembly.h"
#include "rules/reeloutcome.h"
#include "ui/stage/stageview.h"
#include "ui/stage/stagewindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// No stage is up yet (or it is the one at fault): the box takes the scale the stage has on the
// whole screen it opens on, and stands centred there.
StageWindows::Stage stageOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    return {std::max<qreal>(1, StageView::fitScale(area.size(), GameAssembly::LogicalScreen)), area};
}
} // namespace

void showFatalMessageAndExit(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The stage's stand-in, never shown: the box is scaled and placed as a window over it.
        QWidget stand;
        StageWindows windows(stand, stageOnScreen);
        windows.setPlacement(StageWindows::Placement::OwnWindows);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Farrowind"), text, QMessageBox::Ok, &stand);
        box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("FatalMessage", "OK"));
        box.exec();
    }
    std::exit(EXIT_FAILURE);
}

void installFatalMessageBox()
{
    ReelOutcome::setFatalHandler([](const QString &text) { showFatalMessageAndExit(text); });
}
