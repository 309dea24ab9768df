// SPDX-License-Identifier: MIT
#include "app/quitsignals.h"

#include <QTest>
#include <QTimer>

#include <csignal>

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    // Ctrl+C while the game is still starting: the request waits for the loop, then ends it.
    void signalBeforeTheLoopEndsItOnceItRuns()
    {
        QuitSignals signalsToQuit;
        QObject::connect(&signalsToQuit, &QuitSignals::quitRequested, QCoreApplication::instance(),
                         [](int signalNumber) { QCoreApplication::exit(signalNumber); });
        QVERIFY(::raise(SIGINT) == 0);
        // Start-up's own events are handled with no loop running: nothing can end yet.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(signalsToQuit.pending(), SIGINT);
        QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(-1); });
        QCOMPARE(QCoreApplication::exec(), SIGINT);
    }
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
