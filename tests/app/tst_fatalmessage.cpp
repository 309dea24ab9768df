// SPDX-License-Identifier: MIT
// A reel asked for a row it does not have ends the program with the game's message box.
#include "app/fatalmessage.h"

#include "rules/reeloutcome.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

class TestFatalMessage : public QObject
{
    Q_OBJECT

private slots:
    void offsetOutOfRangeShowsTheBoxAndEnds()
    {
        const QString expected = ReelOutcome::offsetOutOfRangeMessage(4);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--getresult-child")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("BOX:") + expected + QStringLiteral("\n")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("RETURNED")), qPrintable(out));
    }
};

// The child shows the real message box, reports its text, presses OK and must then end.
static int getResultChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    installFatalMessageBox();
    QTimer::singleShot(50, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("BOX:%s\n", qPrintable(box->text()));
            std::fflush(stdout);
            box->accept();
        }
    });
    ReelOutcome::result(0, 1, 4);
    std::printf("RETURNED\n");
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--getresult-child") == 0)
        return getResultChild(argc, argv);
    QApplication app(argc, argv);
    TestFatalMessage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fatalmessage.moc"
