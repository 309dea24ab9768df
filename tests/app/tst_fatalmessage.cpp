// SPDX-License-Identifier: MIT
// A reel asked for a row it does not have ends the program with the game's message box, shown
// at the scale the stage has on the screen and centred there.
#include "app/fatalmessage.h"

#include "rules/reeloutcome.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {
// How the box stood: its size, its text's pixel size and its centre.
struct Shown
{
    QSize size;
    int text = 0;
    QPoint centre;
};

// Runs the child on an offscreen screen of this size; what it printed: the box as a plain
// message box of the same text shows it on that screen, then as the fatal message shows it.
QString runChild(const QSize &screen, const QTemporaryDir &folder)
{
    const QString config = folder.filePath(QStringLiteral("screen-%1.json").arg(screen.width()));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    file.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--getresult-child")});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 1)
        return {};
    return QString::fromUtf8(child.readAllStandardOutput());
}

// A box as the child printed it after this tag.
Shown shownIn(const QString &out, const char *tag)
{
    for (const QString &line : out.split(u'\n'))
        if (line.startsWith(QLatin1String(tag))) {
            const QStringList f = line.mid(int(qstrlen(tag))).split(u' ');
            if (f.size() == 5)
                return {{f[0].toInt(), f[1].toInt()}, f[2].toInt(), {f[3].toInt(), f[4].toInt()}};
        }
    return {};
}
} // namespace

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

    // Before any stage, the box is drawn at the scale the stage would have on the screen.
    void shownAtTheStagesScale_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.8;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << 2.4;
        QTest::newRow("1024x768, smaller than wide") << QSize(1024, 768) << 1.28;
    }
    void shownAtTheStagesScale()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, scale);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString out = runChild(screen, folder);
        const Shown logical = shownIn(out, "PLAIN:");
        const Shown shown = shownIn(out, "SHOWN:");
        QVERIFY2(logical.text > 0 && shown.text > 0, qPrintable(out));
        // A message box lays itself out again around its scaled text, within limits of its own:
        // never smaller than its logical size scaled, so no text is cut off.
        const QSizeF least = QSizeF(logical.size) * scale;
        QVERIFY2(shown.size.width() >= least.width() - 2 && shown.size.height() >= least.height() - 2, qPrintable(out));
        QVERIFY2(std::abs(shown.text - logical.text * scale) <= 1, qPrintable(out));
        QVERIFY2((shown.centre - QRect(QPoint(0, 0), screen).center()).manhattanLength() <= 2, qPrintable(out));
    }
};

static void printBox(const char *tag, const QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QPoint centre = box.geometry().center();
    std::printf("%s%d %d %d %d %d\n", tag, box.width(), box.height(), label ? QFontInfo(label->font()).pixelSize() : 0,
                centre.x(), centre.y());
    std::fflush(stdout);
}

// The child shows the real message box, reports its text, presses OK and must then end.
static int getResultChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    installFatalMessageBox();
    QTimer::singleShot(50, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("BOX:%s\n", qPrintable(box->text()));
            printBox("SHOWN:", *box);
            std::fflush(stdout);
            box->accept();
        }
    });
    // The same text in a plain box: the logical layout the fatal one is scaled from.
    {
        QMessageBox plain(QMessageBox::Critical, QStringLiteral("Farrowind"), ReelOutcome::offsetOutOfRangeMessage(4),
                          QMessageBox::Ok);
        plain.show();
        QCoreApplication::processEvents();
        printBox("PLAIN:", plain);
    }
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
