// SPDX-License-Identifier: MIT
#include "machine/gamesplayedcounter.h"

#include "support/configfolder.h"

#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace StoredSettings;

namespace {
// The raw "key=value" text of a key in the INI file on disk, found under its section.
QString rawLine(const QString &application, const QString &section, const QString &key)
{
    // Opens the file directly instead of asking the store, so the tests see the text as written,
    // quotes included. A file that cannot be opened gives a null string, just as an absent key
    // does.
    QFile file(SettingsStore::filePath(application));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // A section header switches this on or off, so the same key under another section is passed
    // over. The equals sign is part of the match: "CredIn" does not find a line that starts
    // "CredInX=".
    bool inSection = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u'['))
            inSection = text == u'[' + section + u']';
        else if (inSection && text.startsWith(key + u'='))
            return text;
    }
    return QString();
}

// Collects the warnings logged while it lives.
class WarningLog
{
public:
    // The list is set before the handler goes in, and the destructor takes the handler out before
    // it clears the list. The pointer is static because a Qt message handler is a plain function,
    // so only one log can be alive at a time.
    WarningLog()
    {
        s_log = &m_lines;
        m_previous = qInstallMessageHandler(&collect);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    // Nothing is handed on to the previous handler: while a log lives, warnings are kept but not
    // printed, and other messages are dropped.
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg && s_log)
            *s_log << message;
    }
    static inline QStringList *s_log = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

void writeRaw(const QString &application, const QByteArray &bytes)
{
    const QString path = SettingsStore::filePath(application);
    // The folder has to be made here, as init() removes it before each test. The bytes are flushed
    // when the file object goes at the end of the function, before the caller reads them through a
    // store.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here leaves only this helper; the test is marked as failed but its next lines
    // still run.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

public:
    explicit TestSettingsStore(const QString &configHome)
        : m_configHome(configHome)
    {
    }

private slots:
    // Runs before each test function and each data row, so none of them sees the files of another.
    void init() { QDir(m_configHome + QStringLiteral("/farrowind")).removeRecursively(); }

    void filesLiveUnderTheConfigFolder()
    {
        QCOMPARE(SettingsStore::filePath(MetersApplication), m_configHome + QStringLiteral("/farrowind/Ostravel.ini"));
        QCOMPARE(SettingsStore::filePath(GamesApplication), m_configHome + QStringLiteral("/farrowind/Games.ini"));
    }

    void absentKeyReadsTheDefault()
    {
        SettingsStore store;
        QCOMPARE(store.read(MetersApplication, MetersSection, CredIn, QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(store.read(MetersApplication, MetersSection, CredIn, QStringLiteral("x")), QStringLiteral("x"));
        // Reading alone must not create the file.
        QVERIFY(!QFile::exists(SettingsStore::filePath(MetersApplication)));
    }

    void writeLandsOnDiskAtOnce()
    {
        SettingsStore store;
        QVERIFY(store.write(MetersApplication, MetersSection, CredIn, QStringLiteral("2000")));
        QCOMPARE(rawLine(MetersApplication, MetersSection, CredIn), QStringLiteral("CredIn=2000"));
        // The leading blank belongs to the value and has to survive the round trip, unlike the
        // blanks around an unquoted value in a hand-edited file, which are dropped.
        QVERIFY(store.write(GamesApplication, GamesSection, GamesPlayed, QStringLiteral(" 17")));
        QCOMPARE(store.read(GamesApplication, GamesSection, GamesPlayed, QStringLiteral("0")), QStringLiteral(" 17"));
        // The meters' file is untouched by the other application's write.
        QCOMPARE(rawLine(GamesApplication, MetersSection, CredIn), QString());
    }

    void readsAHandEditedFile()
    {
        // A value with a comma is split into a list by the INI reader; it must come back whole.
        writeRaw(MetersApplication, "[meters]\nCredIn=  12  \nCredOut=1,500\n");
        SettingsStore store;
        QCOMPARE(store.read(MetersApplication, MetersSection, CredIn, QStringLiteral("0")), QStringLiteral("12"));
        QCOMPARE(store.read(MetersApplication, MetersSection, CredOut, QStringLiteral("0")), QStringLiteral("1,500"));
    }

    void damagedFileReadsDefaultsAndIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Fills the array with the same noise on every run. The unsigned product wraps at 32 bits
        // and the top byte is kept: the first step gives x = 3554416254, and so the byte 211.
        QByteArray noise(4096, '\0');
        quint32 x = 12345;
        for (char &c : noise) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        QTest::newRow("random bytes") << noise;
        // The length is passed because the text holds a zero byte; without it the array would end
        // after "junk".
        QTest::newRow("broken section header") << QByteArray("junk\0\xff[meters\nCredIn=5\n[[[\n=\n", 27);
    }

    void damagedFileReadsDefaultsAndIsRewritten()
    {
        QFETCH(QByteArray, bytes);
        writeRaw(MetersApplication, bytes);
        SettingsStore store;
        {
            // Lives only for this block, so the previous handler is back before the file is
            // checked. Either the read or the write may report the damage; one warning is enough.
            WarningLog log;
            QCOMPARE(store.readWhole(MetersApplication, MetersSection, CredIn), 0);
            QVERIFY(store.write(MetersApplication, MetersSection, CredIn, QStringLiteral("7")));
            QVERIFY(log.lines().filter(QStringLiteral("damaged")).size() >= 1);
        }
        QCOMPARE(rawLine(MetersApplication, MetersSection, CredIn), QStringLiteral("CredIn=7"));
        QCOMPARE(store.readWhole(MetersApplication, MetersSection, CredIn), 7);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("plain") << "1500" << qint64(1500) << true;
        QTest::newRow("blanks") << " 12 " << qint64(12) << true;
        QTest::newRow("negative") << "-40" << qint64(-40) << true;
        // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
        QTest::newRow("half to even down") << "2.5" << qint64(2) << true;
        QTest::newRow("half to even up") << "3.5" << qint64(4) << true;
        QTest::newRow("exponent") << "1e3" << qint64(1000) << true;
        QTest::newRow("past 32 bits") << "3000000000" << qint64(3000000000) << true;
        // This is 2^53 + 1, which a double cannot hold: a conversion by way of one would give
        // 9007199254740992.
        QTest::newRow("exact past 2^53") << "9007199254740993" << qint64(9007199254740993) << true;
        QTest::newRow("past 64 bits") << "1e30" << std::numeric_limits<qint64>::max() << true;
        QTest::newRow("letters") << "abc" << qint64(0) << false;
        // The leading number is still returned although the text as a whole is refused, so value
        // and flag have to be checked separately.
        QTest::newRow("number then letters") << "12abc" << qint64(12) << false;
        QTest::newRow("empty") << "" << qint64(0) << false;
    }

    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QFETCH(bool, isNumber);
        // Starts as the opposite of what is expected, so a call that left the flag alone would
        // fail.
        bool number = !isNumber;
        QCOMPARE(SettingsStore::wholeNumber(text, &number), value);
        QCOMPARE(number, isNumber);
    }

    void notANumberWarnsNamingTheKey()
    {
        SettingsStore store;
        QVERIFY(store.write(MetersApplication, MetersSection, CredWon, QStringLiteral("abc")));
        // Has to come before the read. It also makes the warning compulsory: the test fails if no
        // message matches.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"CredWon\".*not a number")));
        QCOMPARE(store.readWhole(MetersApplication, MetersSection, CredWon), 0);
    }

    void saturatedSums()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        // Both ends are held instead of wrapping. The last sum passes 2147483647 by one to show
        // that the limit is that of 64 bits, not 32.
        QCOMPARE(addSaturated(max - 1, 5), max);
        QCOMPARE(addSaturated(min + 1, -5), min);
        QCOMPARE(addSaturated(qint64(2147483647), 1), qint64(2147483648));
    }

    void gamesCounter_data()
    {
        QTest::addColumn<QString>("stored"); // empty: absent
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("written");
        // The written text keeps a place for the sign: a blank for zero and above, the minus
        // below. A stored text is first made whole and then counted on, so "2.5" becomes 2 and
        // then 3, and "  41 games" becomes 42 although it also brings a warning.
        QTest::newRow("first game") << QString() << qint64(1) << " 1";
        QTest::newRow("counted on") << " 17" << qint64(18) << " 18";
        QTest::newRow("not a number") << "abc" << qint64(1) << " 1";
        QTest::newRow("number first") << "  41 games" << qint64(42) << " 42";
        QTest::newRow("rounded half to even") << "2.5" << qint64(3) << " 3";
        QTest::newRow("negative") << "-5" << qint64(-4) << "-4";
        QTest::newRow("minus one to zero") << "-1" << qint64(0) << " 0";
        QTest::newRow("no 32-bit wrap") << " 2147483647" << qint64(2147483648) << " 2147483648";
        QTest::newRow("held at the top") << " 9223372036854775807" << std::numeric_limits<qint64>::max()
                                         << " 9223372036854775807";
    }

    void gamesCounter()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, count);
        QFETCH(QString, written);
        SettingsStore store;
        // A null string stands for an absent key, which is not written and must bring no warning;
        // the count then starts from 0.
        if (!stored.isNull())
            QVERIFY(store.write(GamesApplication, GamesSection, GamesPlayed, stored));
        if (!CaptionNumber::isNumber(stored) && !stored.isNull())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"GamesPlayed\".*not a number")));
        QCOMPARE(GamesPlayedCounter::countGame(store), count);
        QCOMPARE(store.read(GamesApplication, GamesSection, GamesPlayed, QString()), written);
        // A value with a leading blank stands in quotes in the file, since the blank would be lost
        // on reading without them. "-4" has none and stays bare.
        QCOMPARE(rawLine(GamesApplication, GamesSection, GamesPlayed),
                 written.startsWith(u' ') ? QStringLiteral("GamesPlayed=\"%1\"").arg(written)
                                          : QStringLiteral("GamesPlayed=") + written);
    }

private:
    QString m_configHome;
};

int main(int argc, char *argv[])
{
    // The settings folder is fixed once per process, so it is chosen before anything starts.
    TestConfigFolder configHome;
    QCoreApplication app(argc, argv);
    // The test object needs the folder's path, so main() is written out: the Qt Test macros build
    // the object without arguments.
    TestSettingsStore test(configHome.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
