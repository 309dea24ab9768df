// SPDX-License-Identifier: MIT
#include "app/fatalmessage.h"

#include "rules/reeloutcome.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

void showFatalMessageAndExit(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Farrowind"), text, QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("FatalMessage", "OK"));
        box.exec();
    }
    std::exit(EXIT_FAILURE);
}

void installFatalMessageBox()
{
    ReelOutcome::setFatalHandler([](const QString &text) { showFatalMessageAndExit(text); });
}
