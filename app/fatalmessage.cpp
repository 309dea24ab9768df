// SPDX-License-Identifier: MIT
#include "app/fatalmessage.h"

#include "rules/reel.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

void showFatalMessageAndExit(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Farrowind"), text, QMessageBox::Ok);
        box.exec();
    }
    std::exit(EXIT_FAILURE);
}

void installFatalMessageBox()
{
    Reel::setFatalHandler([](const QString &text) { showFatalMessageAndExit(text); });
}
