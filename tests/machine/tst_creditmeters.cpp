// SPDX-License-Identifier: MIT
#include "machine/creditmeters.h"
#include "machine/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace StoredSettings;
using Meter = CreditMeters::Meter;

namespace {
const QStringList MeterKeys {CredIn, CredOut, CredPlayed, CredWon};

// What the meters' INI file holds for a key, read straight from the file.
QString stored(const QString &key)
{
    QSettings file(SettingsStore::filePath(MetersApplication), QSettings::IniFormat);
    return file.value(MetersSection + u'/' + key, QStringLiteral("<absent>")).toString();
}

void store(const QString &key, const QString &text)
{
    QVERIFY(SettingsStore().write(MetersApplication, MetersSection, key, text));
}

// What the meters say a meter came to, as the window shows it.
QString totalOf(const CreditMeters &meters, const QString &key)
{
    for (Meter m : {Meter::In, Meter::Out, Meter::Played, Meter::Won}) {
        if (CreditMeters::key(m) == key)
            return QString::number(meters.total(m));
    }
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
    void init() { QDir(m_configHome + QStringLiteral("/farrowind")).removeRecursively(); }

    void firstRunCreatesEveryMeter()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        for (const QString &key : MeterKeys) {
            QCOMPARE(stored(key), QStringLiteral("0"));
            QCOMPARE(totalOf(meters, key), QStringLiteral("0"));
        }
        meters.addToCreditsIn(1000);
        QCOMPARE(stored(CredIn), QStringLiteral("1000"));
        QCOMPARE(totalOf(meters, CredIn), QStringLiteral("1000"));
        for (const QString &key : {CredOut, CredPlayed, CredWon})
            QCOMPARE(stored(key), QStringLiteral("0"));
    }

    void eachOperationAddsToItsOwnMeter()
    {
        store(CredIn, QStringLiteral("1500"));
        store(CredWon, QStringLiteral("40"));
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(totalOf(meters, CredIn), QStringLiteral("1500"));
        meters.addToCreditsOut(290);
        meters.addToCreditsPlayed(10);
        meters.addToCreditsWon(5);
        meters.addToCreditsIn(-500);
        QCOMPARE(stored(CredIn), QStringLiteral("1000"));
        QCOMPARE(stored(CredOut), QStringLiteral("290"));
        QCOMPARE(stored(CredPlayed), QStringLiteral("10"));
        QCOMPARE(stored(CredWon), QStringLiteral("45"));
        QCOMPARE(totalOf(meters, CredWon), QStringLiteral("45"));
    }

    void noCachedCopy()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        meters.addToCreditsPlayed(10);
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
        QTest::newRow("leading blank") << " 12"
                                       << "12" << false;
        QTest::newRow("leading zeros") << "001500"
                                       << "1500" << false;
        QTest::newRow("fraction half to even") << "2.5"
                                               << "2" << false;
        QTest::newRow("fraction rounds up") << "7.6"
                                            << "8" << false;
        QTest::newRow("past 32 bits") << "4294967296"
                                      << "4294967296" << false;
        QTest::newRow("not a number") << "abc"
                                      << "0" << true;
        QTest::newRow("number then junk") << "75xyz"
                                          << "75" << true;
    }

    void loadStepNormalisesStoredText()
    {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QFETCH(bool, warns);
        store(CredOut, text);
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"CredOut\".*not a number")));
        SettingsStore settings;
        CreditMeters meters(settings);
        QCOMPARE(stored(CredOut), normal);
        QCOMPARE(totalOf(meters, CredOut), normal);
    }

    void sumsNeverWrap_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("total");
        QTest::newRow("past 32 bits") << "2147483647" << qint64(1) << "2147483648";
        QTest::newRow("below 32 bits") << "-2147483648" << qint64(-1) << "-2147483649";
        QTest::newRow("held at the 64-bit top") << "9223372036854775800" << qint64(2147483647) << "9223372036854775807";
        QTest::newRow("held at the 64-bit bottom") << "-9223372036854775800" << qint64(-100) << "-9223372036854775808";
    }

    void sumsNeverWrap()
    {
        QFETCH(QString, start);
        QFETCH(qint64, amount);
        QFETCH(QString, total);
        SettingsStore settings;
        CreditMeters meters(settings);
        store(CredWon, start);
        meters.addToCreditsWon(amount);
        QCOMPARE(stored(CredWon), total);
        QCOMPARE(totalOf(meters, CredWon), total);
    }

    // Every addition tells the window once, with the new total already in place.
    void eachAdditionSignalsOnce()
    {
        SettingsStore settings;
        CreditMeters meters(settings);
        QSignalSpy changed(&meters, &CreditMeters::changed);
        QString seen;
        connect(&meters, &CreditMeters::changed, this, [&] { seen = totalOf(meters, CredPlayed); });
        meters.addToCreditsPlayed(25);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(seen, QStringLiteral("25"));
        meters.addToCreditsOut(0);
        QCOMPARE(changed.count(), 2);
    }

private:
    QString m_configHome;
};

int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QCoreApplication app(argc, argv);
    TestCreditMeters test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_creditmeters.moc"
