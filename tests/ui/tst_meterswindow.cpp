// SPDX-License-Identifier: MIT
#include "machine/settingsstore.h"

#include "support/configfolder.h"

#include "ui/dialogs/meterswindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace StoredSettings;

namespace {
// Checks the window that shows the four credit totals. Each test builds a CreditMeters and a
// MetersWindow over it, feeds figures in through recorded() and reads them back from labels found
// by object name. The settings folder is the one state that could pass between tests, so init()
// removes it before each. main() makes that folder first and hands its path to the test object.
const QStringList MeterKeys {CredIn, CredOut, CredPlayed, CredWon};

QString caption(const MetersWindow &window, const QString &key)
{
    // The label's name comes from the key: CredPlayed becomes cred + Played + Value, the
    // credPlayedValue looked up directly further down.
    return window.findChild<QLabel *>(key.left(4).toLower() + key.mid(4) + QStringLiteral("Value"))->text();
}
} // namespace

class TestMetersWindow : public QObject
{
    Q_OBJECT

public:
    explicit TestMetersWindow(const QString &configHome)
        : m_configHome(configHome)
    {
    }

private slots:
    void init() { QDir(m_configHome + QStringLiteral("/farrowind")).removeRecursively(); }

    void layout()
    {
        // The meters are declared before the window that is built on them, so they are also
        // destroyed after it.
        CreditMeters meters;
        MetersWindow window(meters);
        QCOMPARE(window.windowTitle(), QStringLiteral("Meters"));
        QCOMPARE(window.size(), QSize(147, 179));
        // The colons of the four row captions line up; the values start at one edge.
        const auto *label1 = window.findChild<QLabel *>(QStringLiteral("creditsInTitle"));
        for (const char *name : {"creditsOutTitle", "creditsPlayedTitle", "creditsWonTitle"})
            QCOMPARE(window.findChild<QLabel *>(QLatin1String(name))->geometry().right(), label1->geometry().right());
        const QStringList captions {QStringLiteral("Credits In :"), QStringLiteral("Credits Out :"),
                                    QStringLiteral("Credits Played :"), QStringLiteral("Credits Won :")};
        const char *titles[] = {"creditsInTitle", "creditsOutTitle", "creditsPlayedTitle", "creditsWonTitle"};
        // The captions, titles and MeterKeys are read with one index, so the three lists must keep
        // the same order.
        for (int k = 0; k < 4; ++k) {
            const auto *title = window.findChild<QLabel *>(QLatin1String(titles[k]));
            const auto *value = window.findChild<QLabel *>(MeterKeys[k].left(4).toLower() + MeterKeys[k].mid(4)
                                                           + QStringLiteral("Value"));
            QCOMPARE(title->text(), captions[k]);
            QCOMPARE(value->x(), 89);
            QCOMPARE(value->y(), title->y());
        }
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("exitButton"))->geometry(), QRect(18, 144, 110, 30));
    }

    // It opens on the totals as they stand and follows every change, hidden or shown; its
    // Exit only hides it and records nothing.
    void showsAndFollowsTheMeters()
    {
        CreditMeters meters;
        // The four figures are in, out, played and won, in that order.
        meters.recorded({1500, 0, 0, 40});
        MetersWindow window(meters);
        QCOMPARE(caption(window, CredIn), QStringLiteral("1500"));
        QCOMPARE(caption(window, CredOut), QStringLiteral("0"));
        QCOMPARE(caption(window, CredWon), QStringLiteral("40"));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *exit = window.findChild<QPushButton *>(QStringLiteral("exitButton"));
        QCOMPARE(exit->text(), QStringLiteral("Exit"));
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // init() removed the folder, so a file found here would have been written by this test.
        QVERIFY(!QFileInfo::exists(SettingsStore::filePath(MetersApplication)));

        // Only the third figure changes, from 0 to 1234567, so the label must take seven digits
        // after being laid out for one.
        meters.recorded({1500, 0, 1234567, 40}); // a hidden window still keeps up
        QCOMPARE(caption(window, CredPlayed), QStringLiteral("1234567"));
        const auto *value = window.findChild<QLabel *>(QStringLiteral("credPlayedValue"));
        QVERIFY(value->width() >= value->sizeHint().width()); // the longer figure is not cut
    }

private:
    QString m_configHome;
};

int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    TestConfigFolder configHome;
    QApplication app(argc, argv);
    TestMetersWindow test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_meterswindow.moc"
