// SPDX-License-Identifier: MIT
#include "accounting/creditmeters.h"
#include "accounting/settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace StoredSettings;

namespace {
// Checks that the credit meters keep their counts in an INI file and show the same numbers in
// their labels. Each test starts with no settings folder, builds a store and the meters, adds
// amounts, then compares the text in the file with the label. The order of seeding matters: a
// value stored before the meters are built goes through their load step, while one stored
// afterwards is seen only if an addition reads the file again.
const QStringList MeterKeys {CredIn, CredOut, CredPlayed, CredWon};

// What the meters' INI file holds for a key, read straight from the file.
QString stored(const QString &key)
{
    // Reads around the meters, so a count held only in memory would not pass. The "<absent>"
    // default tells a missing key from a stored 0.
    QSettings file(SettingsStore::filePath(MetersApplication), QSettings::IniFormat);
    return file.value(MetersSection + u'/' + key, QStringLiteral("<absent>")).toString();
}

void store(const QString &key, const QString &text)
{
    // A failed write marks the test as failed but returns only from this helper; the caller
    // carries on.
    QVERIFY(SettingsStore().write(MetersApplication, MetersSection, key, text));
}

QString caption(const CreditMeters &meters, const QString &key)
{
    // The label's object name is built from the key with its first four letters in lower case:
    // CredOut gives credOutValue. Each key needs a label named this way.
    return meters.findChild<QLabel *>(key.left(4).toLower() + key.mid(4) + QStringLiteral("Value"))->text();
}
} // namespace

class TestCreditMeters : public QObject
{
    Q_OBJECT

public:
    explicit TestCreditMeters(const QString &configHome)
        : m_configHome(configHome)
    {
    }

private slots:
    void init()
    {
        // Runs before every test and every data row, so no count carries over from one to the
        // next.
        QDir(m_configHome + QStringLiteral("/farrowind")).removeRecursively();
    }

    void firstRunCreatesEveryMeter()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        // Nothing has been added yet: building the meters is enough to write a 0 for each missing
        // key.
        for (const QString &key : MeterKeys) {
            QCOMPARE(stored(key), QStringLiteral("0"));
            QCOMPARE(caption(meters, key), QStringLiteral("0"));
        }
        meters.addToCreditsIn(1000);
        QCOMPARE(stored(CredIn), QStringLiteral("1000"));
        QCOMPARE(caption(meters, CredIn), QStringLiteral("1000"));
        for (const QString &key : {CredOut, CredPlayed, CredWon})
            QCOMPARE(stored(key), QStringLiteral("0"));
    }

    void eachOperationAddsToItsOwnMeter()
    {
        // Stored before the meters are built, so these are the counts they start from.
        store(CredIn, QStringLiteral("1500"));
        store(CredWon, QStringLiteral("40"));
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(caption(meters, CredIn), QStringLiteral("1500"));
        meters.addToCreditsOut(290);
        meters.addToCreditsPlayed(10);
        meters.addToCreditsWon(5);
        // A negative amount takes away: 1500 - 500 leaves 1000.
        meters.addToCreditsIn(-500);
        QCOMPARE(stored(CredIn), QStringLiteral("1000"));
        QCOMPARE(stored(CredOut), QStringLiteral("290"));
        QCOMPARE(stored(CredPlayed), QStringLiteral("10"));
        QCOMPARE(stored(CredWon), QStringLiteral("45"));
        QCOMPARE(caption(meters, CredWon), QStringLiteral("45"));
    }

    void noCachedCopy()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        meters.addToCreditsPlayed(10);
        // Changes the file behind the meters' back. The first addition left 10, so a remembered
        // count would give 20 next; 510 shows that the addition starts from the file.
        store(CredPlayed, QStringLiteral("500"));
        meters.addToCreditsPlayed(10);
        QCOMPARE(stored(CredPlayed), QStringLiteral("510"));
    }

    // The load step rewrites what is stored in plain form; nothing wraps at 32 bits.
    void loadStepNormalisesStoredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<bool>("warns");
        QTest::newRow("leading blank") << " 12" << "12" << false;
        QTest::newRow("leading zeros") << "001500" << "1500" << false;
        // A tie goes to the even neighbour, so 2.5 becomes 2, where rounding halves up would give
        // 3.
        QTest::newRow("fraction half to even") << "2.5" << "2" << false;
        QTest::newRow("fraction rounds up") << "7.6" << "8" << false;
        // This is 2 to the power 32, which would become 0 if cut to 32 bits.
        QTest::newRow("past 32 bits") << "4294967296" << "4294967296" << false;
        QTest::newRow("not a number") << "abc" << "0" << true;
        // The leading number is kept, but the text still warns because of what follows it.
        QTest::newRow("number then junk") << "75xyz" << "75" << true;
    }

    void loadStepNormalisesStoredText()
    {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QFETCH(bool, warns);
        store(CredOut, text);
        // The expected warning has to be announced before the meters are built, since loading is
        // what raises it. If it never comes, the test fails.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"CredOut\".*not a number")));
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(stored(CredOut), normal);
        QCOMPARE(caption(meters, CredOut), normal);
    }

    void sumsNeverWrap_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("total");
        QTest::newRow("past 32 bits") << "2147483647" << qint64(1) << "2147483648";
        QTest::newRow("below 32 bits") << "-2147483648" << qint64(-1) << "-2147483649";
        // The start is 7 below the largest 64-bit value, so adding 2147483647 stops at that limit
        // instead of turning negative.
        QTest::newRow("held at the 64-bit top") << "9223372036854775800" << qint64(2147483647)
                                                << "9223372036854775807";
        // The start is 8 above the smallest 64-bit value, so taking away 100 stops there.
        QTest::newRow("held at the 64-bit bottom") << "-9223372036854775800" << qint64(-100)
                                                   << "-9223372036854775808";
    }

    void sumsNeverWrap()
    {
        QFETCH(QString, start);
        QFETCH(qint64, amount);
        QFETCH(QString, total);
        SettingsStore settings;
        CreditMeters meters(settings);
        // Stored after the meters are built, so the start value reaches the sum through the
        // addition's own read and not through the load step.
        store(CredWon, start);
        meters.addToCreditsWon(amount);
        QCOMPARE(stored(CredWon), total);
        QCOMPARE(caption(meters, CredWon), total);
    }

    void windowLayoutAndExit()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(meters.windowTitle(), QStringLiteral("Meters"));
        QCOMPARE(meters.size(), QSize(147, 179));
        // The colons of the four row captions line up; the values start at one edge.
        const auto *label1 = meters.findChild<QLabel *>(QStringLiteral("creditsInTitle"));
        for (const char *name : {"creditsOutTitle", "creditsPlayedTitle", "creditsWonTitle"})
            QCOMPARE(meters.findChild<QLabel *>(QLatin1String(name))->geometry().right(), label1->geometry().right());
        for (const QString &key : MeterKeys)
            QCOMPARE(meters.findChild<QLabel *>(key.left(4).toLower() + key.mid(4) + QStringLiteral("Value"))->x(), 89);
        QCOMPARE(meters.findChild<QLabel *>(QStringLiteral("creditsPlayedTitle"))->text(), QStringLiteral("Credits Played :"));

        meters.show();
        QVERIFY(QTest::qWaitForWindowExposed(&meters));
        auto *exit = meters.findChild<QPushButton *>(QStringLiteral("exitButton"));
        QCOMPARE(exit->text(), QStringLiteral("Exit"));
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!meters.isVisible());
        meters.addToCreditsIn(5); // a hidden window still keeps count
        QCOMPARE(caption(meters, CredIn), QStringLiteral("5"));
    }

private:
    QString m_configHome;
};

int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    QTemporaryDir configHome;
    // Points the settings at a temporary folder, so that init() wipes the farrowind folder in
    // there and not the player's own. The folder is declared before the application and so is
    // removed after it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QApplication app(argc, argv);
    TestCreditMeters test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_creditmeters.moc"
