// SPDX-License-Identifier: MIT
// The table of what Machine.ini stores and the rules of its earlier formats, on parsed text
// alone: no file is written. Every row is written and read back equal, a required key missing
// is damage that names it, and each format is told and read by its own rules.
#include "machine/store/inicodec.h"
#include "machine/store/storedformat.h"
#include "machine/store/storedtable.h"

#include <QTest>

#include <algorithm>

using StoredTable::Figure;
using StoredTable::Presence;

Q_DECLARE_METATYPE(StoredFormat::Check)

namespace {
// A snapshot with every section held and every figure as made, but those a section cannot
// be read without (a game in flight needs its lines, bet and stops).
MachineSnapshot everySection()
{
    MachineSnapshot s;
    s.game = GameInFlight {1, 1, 1, {1, 1, 1, 1, 1}};
    s.gamble = GambleInFlight {};
    s.meters = MeterTotals {};
    return s;
}

// A figure of the row's own, not its made value, within its limits.
template<typename T> void setApart(T &field, const Figure &f)
{
    if constexpr (std::is_same_v<T, std::array<int, 5>>)
        field = {2, 4, 6, 8, 10};
    else if constexpr (std::is_same_v<T, std::optional<MeterFigures>>)
        field = MeterFigures {11, 12, 13, 14, 15};
    else if constexpr (std::is_same_v<T, std::optional<qint64>>)
        field = 77;
    else
        field = T(f.limits.choices.empty() ? std::clamp<qint64>(1234, f.limits.low, f.limits.high)
                                           : f.limits.choices.back());
}

void setApart(MachineSnapshot &s, const Figure &f)
{
    std::visit(
        [&](auto member) {
            if constexpr (requires { s.*member; })
                setApart(s.*member, f);
            else if constexpr (requires { (*s.game).*member; })
                setApart((*s.game).*member, f);
            else if constexpr (requires { (*s.gamble).*member; })
                setApart((*s.gamble).*member, f);
            else
                setApart((*s.meters).*member, f);
        },
        f.field);
}

// The money's figures of two snapshots are the same.
bool sameMoney(const MachineSnapshot &a, const MachineSnapshot &b)
{
    const auto sameGame = [](const GameInFlight &x, const GameInFlight &y) {
        return x.stake == y.stake && x.lines == y.lines && x.bet == y.bet && x.stops == y.stops;
    };
    return a.gameType == b.gameType && a.balance == b.balance && a.uncollectedWin == b.uncollectedWin
           && a.offer == b.offer && a.game.has_value() == b.game.has_value() && (!a.game || sameGame(*a.game, *b.game))
           && a.gamble.has_value() == b.gamble.has_value()
           && (!a.gamble || (a.gamble->amount == b.gamble->amount && a.gamble->guesses == b.gamble->guesses))
           && a.meters == b.meters;
}

// The text as written, parsed again.
IniText reparsed(const MachineSnapshot &s)
{
    IniText written;
    StoredTable::write(written, s);
    return IniText::parse(written.text());
}

QByteArray withoutLine(const QByteArray &text, const QByteArray &section, const QByteArray &key)
{
    QList<QByteArray> lines = text.split('\n');
    QByteArray current;
    lines.removeIf([&](const QByteArray &line) {
        if (line.startsWith('['))
            current = line;
        return current == '[' + section + ']' && line.startsWith(key + '=');
    });
    return lines.join('\n');
}
} // namespace

class TestStoredTable : public QObject
{
    Q_OBJECT

private slots:
    // The money's sections as the game has always written them, byte for byte: older games,
    // the fault suite and the tests of earlier formats read these very texts.
    void writesTheTextItAlwaysWrote()
    {
        MachineSnapshot s;
        s.gameType = -1;
        s.balance = 800;
        s.uncollectedWin = 40;
        s.offer = 40;
        s.game = GameInFlight {200, 10, 20, {3, 7, 11, 15, 19}};
        s.gamble = GambleInFlight {160, 4};
        MeterTotals b;
        b.in = 1000;
        b.played = 200;
        b.won = 40;
        b.games = 3;
        b.stake = 200;
        b.held = 0;
        b.change = 4;
        b.before = MeterFigures {900, 0, 100, 0, 2};
        s.meters = b;
        IniText file;
        StoredTable::write(file, s);
        QCOMPARE(file.text(), QByteArray("[machine]\nGameType=-1\nBalance=800\nUncollectedWin=40\nOffer=40\n\n"
                                         "[game]\nStake=200\nLines=10\nBet=20\nStops=3 7 11 15 19\n\n"
                                         "[gamble]\nAmount=160\nGuesses=4\n\n"
                                         "[books]\nCredIn=1000\nCredOut=0\nCredPlayed=200\nCredWon=40\nGamesPlayed=3\n"
                                         "Stake=200\nHeld=0\nChange=4\nBefore=900 0 100 0 2\n"));
        // What is not set is not written: no offer, no held figure, no figures before the change.
        s.offer = 0;
        s.meters->held.reset();
        s.meters->before.reset();
        s.game.reset();
        s.gamble.reset();
        IniText less;
        StoredTable::write(less, s);
        QCOMPARE(less.text(), QByteArray("[machine]\nGameType=-1\nBalance=800\nUncollectedWin=40\n\n"
                                         "[books]\nCredIn=1000\nCredOut=0\nCredPlayed=200\nCredWon=40\nGamesPlayed=3\n"
                                         "Stake=200\nChange=4\n"));
        QCOMPARE(StoredTable::moneyFigures(s).join(u' '), QStringLiteral("-1 800 40 0 books 1000 0 200 40 3 200 -1"));
    }

    void everyRowReadsBackAsWritten_data()
    {
        QTest::addColumn<int>("row");
        const std::span<const Figure> rows = StoredTable::figures();
        for (std::size_t i = 0; i < rows.size(); ++i)
            QTest::addRow("[%s] %s", qPrintable(StoredTable::nameOf(rows[i].section)), rows[i].key) << int(i);
    }
    void everyRowReadsBackAsWritten()
    {
        QFETCH(int, row);
        const Figure &f = StoredTable::figures()[row];
        MachineSnapshot s = everySection();
        if (f.presence == Presence::Derived) {
            s.game->lines = 10;
            s.game->bet = 20;
            s.game->stake = 200; // what reading works out
        } else {
            setApart(s, f);
            s.game->stake = s.game->lines * s.game->bet; // what was taken
        }
        IniText file = reparsed(s);
        QVERIFY(file.value(StoredTable::nameOf(f.section) + u'/' + QLatin1String(f.key)).has_value());
        MachineSnapshot back;
        StoredTable::read(file, StoredFormat::Current, back);
        QVERIFY2(file.damage().isEmpty(), qPrintable(file.damage()));
        QVERIFY(sameMoney(back, s));
        // The money's check value of the second and third formats sees the figure change.
        if (f.moneyChecked)
            QVERIFY(StoredTable::moneyFigures(back) != StoredTable::moneyFigures(everySection()));
    }

    // A required key missing is damage that names it, in the formats that write it; in an
    // earlier one it is not missed.
    void requiredKeyMissing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("damaged");
        const std::span<const Figure> rows = StoredTable::figures();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].presence != Presence::Required)
                continue;
            QTest::addRow("%s, format %d", rows[i].key, rows[i].since) << int(i) << rows[i].since << true;
            if (rows[i].since < StoredFormat::Current)
                QTest::addRow("%s, current format", rows[i].key) << int(i) << StoredFormat::Current << true;
            if (rows[i].since > 2)
                QTest::addRow("%s, format %d", rows[i].key, rows[i].since - 1) << int(i) << rows[i].since - 1 << false;
        }
    }
    void requiredKeyMissing()
    {
        QFETCH(int, row);
        QFETCH(int, format);
        QFETCH(bool, damaged);
        const Figure &f = StoredTable::figures()[row];
        IniText written;
        StoredTable::write(written, everySection());
        IniText file =
            IniText::parse(withoutLine(written.text(), StoredTable::nameOf(f.section).toLatin1(), QByteArray(f.key)));
        MachineSnapshot s;
        StoredTable::read(file, format, s);
        if (damaged)
            QVERIFY2(file.damage().endsWith(u' ' + QLatin1String(f.key)), qPrintable(file.damage()));
        else
            QCOMPARE(file.damage(), QString());
    }

    // Figures outside their limits: held within them, or the file damaged, or the section none.
    void figuresOutsideTheirLimits_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("read"); // the money's figures as read
        const QByteArray books = "[books]\nCredIn=0\nCredOut=0\nCredPlayed=0\nCredWon=0\nGamesPlayed=0\nChange=0\n";
        const QByteArray machine = "[machine]\nGameType=0\nBalance=0\nUncollectedWin=0\n";
        QTest::newRow("a game type of none") << "[machine]\nGameType=3\nBalance=0\nUncollectedWin=0\n" + books << false
                                             << QStringLiteral("0 0 0 0 books 0 0 0 0 0 0 -1");
        QTest::newRow("beyond the 32-bit limits")
            << "[machine]\nGameType=-1\nBalance=-99999999999\nUncollectedWin=1099511627776000\nOffer=-4\n" + books
            << false << QStringLiteral("-1 -2147483648 281474976710656 0 books 0 0 0 0 0 0 -1");
        QTest::newRow("a game of four lines") << machine + "[game]\nStake=20\nLines=4\nBet=5\nStops=1 2 3 4 5\n" + books
                                              << true << QStringLiteral("0 0 0 0 books 0 0 0 0 0 0 -1");
        QTest::newRow("a game of four stops") << machine + "[game]\nStake=20\nLines=5\nBet=5\nStops=1 2 3 4\n" + books
                                              << true << QStringLiteral("0 0 0 0 books 0 0 0 0 0 0 -1");
        QTest::newRow("a game's stake is its lines x bet")
            << machine + "[game]\nStake=7\nLines=5\nBet=5\nStops=1 2 3 4 20\n" + books << false
            << QStringLiteral("0 0 0 0 game 5 5 1 2 3 4 20 books 0 0 0 0 0 0 -1");
        QTest::newRow("six guesses") << machine + "[gamble]\nAmount=-3\nGuesses=6\n" + books << true
                                     << QStringLiteral("0 0 0 0 gamble 0 5 books 0 0 0 0 0 0 -1");
        QTest::newRow("a meter below 0") << machine
                                                + "[books]\nCredIn=0\nCredOut=-5\nCredPlayed=0\nCredWon=0\n"
                                                  "GamesPlayed=0\nChange=0\nHeld=-2\n"
                                         << true << QStringLiteral("0 0 0 0 books 0 -5 0 0 0 0 -2");
        QTest::newRow("four figures before the change") << machine + books + "Before=1 2 3 4\n"
                                                        << true << QStringLiteral("0 0 0 0 books 0 0 0 0 0 0 -1");
    }
    void figuresOutsideTheirLimits()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, damaged);
        QFETCH(QString, read);
        IniText file = IniText::parse(text);
        MachineSnapshot s;
        StoredTable::read(file, StoredFormat::Current, s);
        QCOMPARE(!file.damage().isEmpty(), damaged);
        QCOMPARE(StoredTable::moneyFigures(s).join(u' '), read);
        if (s.game)
            QCOMPARE(s.game->stake, s.game->lines * s.game->bet);
        QVERIFY(!s.meters->before);
    }

    // How a file tells its format: a Format figure since the fourth, a check value since the
    // second, the player's figures since the third.
    void formatIsTold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("format"); // -1: damaged
        QTest::newRow("no check value") << QByteArray("[machine]\nBalance=5\n[books]\n") << 1;
        QTest::newRow("a check value") << QByteArray("[machine]\nCheck=ab\n[books]\n") << 2;
        QTest::newRow("a check value and figures") << QByteArray("[machine]\nCheck=ab\n[figures]\nGames=1\n") << 3;
        QTest::newRow("a check value and a session") << QByteArray("[machine]\nCheck=ab\n[session]\nOpen=1\n") << 3;
        QTest::newRow("format 4") << QByteArray("[machine]\nCheck=ab\nFormat=4\n") << 4;
        QTest::newRow("format 6, no check value") << QByteArray("[machine]\nFormat=6\n") << 6;
        QTest::newRow("a newer format") << QByteArray("[machine]\nFormat=9\n") << 9;
        QTest::newRow("a far newer format") << QByteArray("[machine]\nFormat=99999999999\n") << 1'000'000;
        QTest::newRow("a format figure before there was one") << QByteArray("[machine]\nFormat=3\n") << -1;
        QTest::newRow("a format that is not a number") << QByteArray("[machine]\nFormat=six\n") << -1;
        QTest::newRow("a format in another section") << QByteArray("[books]\nFormat=6\n") << 1;
    }
    void formatIsTold()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, format);
        const StoredFormat::Told told = StoredFormat::of(IniText::parse(text));
        QCOMPARE(told.format, format);
        QCOMPARE(told.damage.contains(QStringLiteral("Format")), format == -1);
    }

    // What reading each format differs in.
    void eachFormatsRules_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("figures"); // [figures] and [session] may be there
        QTest::addColumn<StoredFormat::Check>("check");
        QTest::addColumn<bool>("pointsApart"); // the session's points in the plot file
        QTest::addColumn<bool>("changes");     // the books carry Change and Before
        using enum StoredFormat::Check;
        QTest::newRow("1") << 1 << false << None << false << false;
        QTest::newRow("2") << 2 << false << MoneyFigures << false << false;
        QTest::newRow("3") << 3 << true << MoneyFigures << false << false;
        QTest::newRow("4") << 4 << true << WholeText << false << false;
        QTest::newRow("5") << 5 << true << WholeText << true << false;
        QTest::newRow("6") << 6 << true << WholeText << true << true;
    }
    void eachFormatsRules()
    {
        QFETCH(int, format);
        QFETCH(bool, figures);
        QFETCH(StoredFormat::Check, check);
        QFETCH(bool, pointsApart);
        QFETCH(bool, changes);
        const QStringList sections = StoredFormat::sectionsOf(format);
        for (const char *always : {"machine", "game", "gamble", "books", "history"})
            QVERIFY(sections.contains(QLatin1String(always)));
        QCOMPARE(sections.contains(QStringLiteral("figures")), figures);
        QCOMPARE(sections.contains(QStringLiteral("session")), figures);
        QCOMPARE(sections.size(), figures ? 7 : 5);
        QCOMPARE(StoredFormat::checkOf(format), check);
        QCOMPARE(StoredFormat::pointsApart(format), pointsApart);
        QCOMPARE(StoredFormat::holds(format, 6), changes);
        // The first format was always read for the figures the second added.
        QVERIFY(StoredFormat::holds(format, 2));
    }
};

QTEST_GUILESS_MAIN(TestStoredTable)
#include "tst_storedtable.moc"
