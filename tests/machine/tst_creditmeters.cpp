// SPDX-License-Identifier: MIT
#include "machine/creditmeters.h"

#include "support/configfolder.h"

#include "machine/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace StoredSettings;
using Meter = CreditMeters::Meter;

namespace {
const QStringList MeterKeys {CredIn, CredOut, CredPlayed, CredWon};

// What the meters' INI file holds for a key, read straight from the file.
QString stored(const QString &key)
{
    // A QSettings opened on the path itself goes round the SettingsStore and CreditMeters objects
    // of the test, so a total held only in memory would not pass. The "<absent>" default tells a
    // missing key from a stored "0".
    QSettings file(SettingsStore::filePath(MetersApplication), QSettings::IniFormat);
    return file.value(MetersSection + u'/' + key, QStringLiteral("<absent>")).toString();
}

// Plants a text for the meters to find, so call it before constructing CreditMeters, which loads
// in its constructor. A failed QVERIFY here is recorded but returns only from this helper; the
// calling test runs on.
void store(const QString &key, const QString &text)
{
    QVERIFY(SettingsStore().write(MetersApplication, MetersSection, key, text));
}

// What the meters say a meter came to, as the window shows it.
QString totalOf(const CreditMeters &meters, const QString &key)
{
    // The meter is looked up through CreditMeters::key(), so a wrong pairing of meter and key
    // shows up in the tests too.
    for (Meter m : {Meter::In, Meter::Out, Meter::Played, Meter::Won}) {
        if (CreditMeters::key(m) == key)
            return QString::number(meters.total(m));
    }
    // Not a figure, so comparing it with an expected total fails.
    return QStringLiteral("<no such meter>");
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
    // Qt Test runs this before each test function and each data row, so totals written by one row
    // cannot reach the next.
    void init() { QDir(m_configHome + QStringLiteral("/farrowind")).removeRecursively(); }

    void firstRunCreatesEveryMeter()
    {
        SettingsStore settings;
        // Constructing the meters has to write the zeros by itself: no total is set before the
        // file is checked.
        CreditMeters meters(settings);
        for (const QString &key : MeterKeys) {
            QCOMPARE(stored(key), QStringLiteral("0"));
            QCOMPARE(totalOf(meters, key), QStringLiteral("0"));
        }
        QVERIFY(meters.setTotal(Meter::In, 1000));
        QCOMPARE(stored(CredIn), QStringLiteral("1000"));
        QCOMPARE(totalOf(meters, CredIn), QStringLiteral("1000"));
        for (const QString &key : {CredOut, CredPlayed, CredWon})
            QCOMPARE(stored(key), QStringLiteral("0"));
    }

    void eachTotalGoesToItsOwnMeter()
    {
        store(CredIn, QStringLiteral("1500"));
        store(CredWon, QStringLiteral("40"));
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(totalOf(meters, CredIn), QStringLiteral("1500"));
        QVERIFY(meters.setTotal(Meter::Out, 290));
        QVERIFY(meters.setTotal(Meter::Played, 10));
        QVERIFY(meters.setTotal(Meter::Won, 45));
        // The new total replaces the old one: In goes down from 1500 to 1000, and Won above ends
        // at 45, not 40 + 45 = 85.
        QVERIFY(meters.setTotal(Meter::In, 1000));
        QCOMPARE(stored(CredIn), QStringLiteral("1000"));
        QCOMPARE(stored(CredOut), QStringLiteral("290"));
        QCOMPARE(stored(CredPlayed), QStringLiteral("10"));
        QCOMPARE(stored(CredWon), QStringLiteral("45"));
        QCOMPARE(totalOf(meters, CredWon), QStringLiteral("45"));
    }

    // The load step rewrites what is stored in plain form; nothing wraps at 32 bits.
    void loadStepNormalisesStoredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<bool>("warns");
        QTest::newRow("leading blank") << " 12"
                                       << "12" << false;
        QTest::newRow("leading zeros") << "001500"
                                       << "1500" << false;
        // 2.5 lies midway between 2 and 3 and goes to the even one, 2.
        QTest::newRow("fraction half to even") << "2.5"
                                               << "2" << false;
        QTest::newRow("fraction rounds up") << "7.6"
                                            << "8" << false;
        // This is 2^32, which would become 0 if cut to its low 32 bits.
        QTest::newRow("past 32 bits") << "4294967296"
                                      << "4294967296" << false;
        QTest::newRow("not a number") << "abc"
                                      << "0" << true;
        // The leading 75 is kept, yet the warning is still due because the text as a whole is not
        // a number.
        QTest::newRow("number then junk") << "75xyz"
                                          << "75" << true;
    }

    void loadStepNormalisesStoredText()
    {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QFETCH(bool, warns);
        store(CredOut, text);
        // Must come before the meters are constructed, since loading is what warns. An announced
        // message that never arrives fails the test.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"CredOut\".*not a number")));
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(stored(CredOut), normal);
        QCOMPARE(totalOf(meters, CredOut), normal);
    }

    // Totals past 32 bits are stored whole, up to the 64-bit limits, and read back so.
    void totalsNeverWrap_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // One past the 32-bit top; wrapped, it would read -2147483648.
        QTest::newRow("past 32 bits") << qint64(2147483648) << "2147483648";
        QTest::newRow("below 32 bits") << qint64(-2147483649) << "-2147483649";
        QTest::newRow("the 64-bit top") << std::numeric_limits<qint64>::max() << "9223372036854775807";
        QTest::newRow("the 64-bit bottom") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }

    void totalsNeverWrap()
    {
        QFETCH(qint64, total);
        QFETCH(QString, text);
        {
            // The inner block destroys these meters and their store, so the reload below starts
            // with new objects.
            SettingsStore settings;
            CreditMeters meters(settings);
            QVERIFY(meters.setTotal(Meter::Won, total));
            QCOMPARE(stored(CredWon), text);
            QCOMPARE(totalOf(meters, CredWon), text);
        }
        SettingsStore settings;
        CreditMeters reloaded(settings);
        // Loading rewrites stored texts, so this checks that the rewrite keeps every digit.
        // Passing through a double would round 9223372036854775807 up to 2^63.
        QCOMPARE(stored(CredWon), text);
        QCOMPARE(reloaded.total(Meter::Won), total);
    }

    // Every change tells the window once, with the new total already in place.
    void eachChangeSignalsOnce()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        QSignalSpy changed(&meters, &CreditMeters::changed);
        QString seen;
        // The slot runs directly inside the emission, so it catches the total as it stands at that
        // moment; a signal sent before the update would leave "0" in seen.
        connect(&meters, &CreditMeters::changed, this, [&] { seen = totalOf(meters, CredPlayed); });
        meters.setTotal(Meter::Played, 25);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(seen, QStringLiteral("25"));
        // Out is already 0 after a first load, so setting an equal total must signal as well.
        meters.setTotal(Meter::Out, 0);
        QCOMPARE(changed.count(), 2);
    }

private:
    QString m_configHome;
};

// Written out because the test object takes the folder's path as a constructor argument, which
// QTEST_MAIN cannot pass.
int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    TestConfigFolder configHome;
    QCoreApplication app(argc, argv);
    TestCreditMeters test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_creditmeters.moc"
