// SPDX-License-Identifier: MIT
// Machine.ini as each earlier version of the game wrote it, with a game or a double-up in
// flight: it loads without losing a credit and without a word of damage, and is written again
// in the current format. A file from a newer version is refused and left alone.
#include "storedfiles.h"

#include "support/configfolder.h"

#include "rules/lineevaluator.h"
#include "rules/reeloutcome.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSettings>

namespace {
enum class InFlight { Game, DoubleUp };

// What was in flight when the older version stopped: a game at 10 lines of 20 after 1000 in,
// or a win of 10 (1 line at 5) doubled four times to 160.
struct Left
{
    MachineSnapshot snapshot;
    MeterTotals meters;
};

Left left(InFlight what)
{
    Left l;
    MachineSnapshot &s = l.snapshot;
    MeterTotals books;
    books.in = 1000;
    books.games = 1;
    if (what == InFlight::Game) {
        s.balance = 800;
        s.game = GameInFlight {200, 10, 20, {3, 7, 11, 15, 19}};
        books.played = 200;
        books.stake = 200;
        books.held = 0;
    } else {
        s.balance = 995;
        GameRecord last;
        last.time = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
        last.lines = 1;
        last.bet = 5;
        last.stops = {1, 2, 3, 4, 5};
        last.lineWins[0] = 10;
        last.total = 10;
        for (qint32 amount : {20, 40, 80, 160})
            last.guesses << GambleGuess {QStringLiteral("red"), QStringLiteral("hearts"), amount};
        s.history = {last};
        s.gamble = GambleInFlight {160, 4};
        books.played = 5;
        books.held = 160;
    }
    s.meters = books;
    l.meters = books;
    // A game played before in this session, with its point for the plot.
    s.play.beginSession(QDateTime(QDate(2026, 12, 14), QTime(11, 0), Qt::UTC));
    s.play.allTime.addGame(1, 5, 0);
    s.play.session = s.play.allTime;
    s.play.history.add(s.play.session);
    return l;
}

QByteArray sealOf(const QByteArray &text, int length)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(length);
}

// Points as they are stored, to the digits a plot needs.
QStringList pointTexts(const QList<PlayHistory::Point> &points)
{
    QStringList texts;
    for (const PlayHistory::Point &p : points)
        texts << QStringLiteral("%1:%2:%3:%4:%5:%6")
                     .arg(p.games)
                     .arg(p.net)
                     .arg(p.played)
                     .arg(p.won)
                     .arg(QString::number(p.expectedWon, 'g', 10), QString::number(p.wonVariance, 'g', 10));
    return texts;
}

// The third and fourth formats kept the session's points, and their stride, in [session]
// under the figures' own check value: every figure's line in order, each under its section.
void putPointsInSession(QList<QByteArray> &lines, const PlayHistory &history)
{
    const QStringList points = pointTexts(history.points());
    QByteArray section, figures = "farrowind figures";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith('[')) {
            section = lines[i].mid(1, lines[i].indexOf(']') - 1);
        } else if (section == "session" && lines[i].startsWith("Check=")) {
            lines.insert(i, "Stride=" + QByteArray::number(history.stride()));
            lines.insert(i + 1, "Points=" + points.join(u' ').toUtf8());
            figures += " session/" + lines[i] + " session/" + lines[i + 1];
            lines[i + 2] = "Check=" + sealOf(figures, 16);
            return;
        } else if ((section == "figures" || section == "session") && !lines[i].isEmpty()) {
            figures += ' ' + section + '/' + lines[i];
        }
    }
}

// The check value the second and third formats carried: the money's figures alone.
QByteArray moneySeal(const MachineSnapshot &s)
{
    const auto joined = [](const auto &values) {
        QStringList parts;
        for (const auto v : values)
            parts << QString::number(v);
        return parts.join(u' ');
    };
    QStringList figures {QString::number(s.gameType), QString::number(s.balance), QString::number(s.uncollectedWin),
                         QString::number(s.offer)};
    if (s.game)
        figures << QStringLiteral("game") << QString::number(s.game->lines) << QString::number(s.game->bet)
                << joined(s.game->stops);
    if (s.gamble)
        figures << QStringLiteral("gamble") << QString::number(s.gamble->amount) << QString::number(s.gamble->guesses);
    const MeterTotals &m = *s.meters;
    figures << QStringLiteral("books") << QString::number(m.in) << QString::number(m.out) << QString::number(m.played)
            << QString::number(m.won) << QString::number(m.games) << QString::number(m.stake)
            << QString::number(m.held.value_or(-1));
    const QByteArray text = "farrowind machine " + figures.join(u' ').toUtf8();
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16);
}

// The first format, written through QSettings as that version wrote it: no check value, and
// books with no stake or held figure.
void writeFirstFormat(const QString &path, const MachineSnapshot &s)
{
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    file.beginGroup(QStringLiteral("machine"));
    file.setValue(QStringLiteral("GameType"), s.gameType);
    file.setValue(QStringLiteral("Balance"), s.balance);
    file.setValue(QStringLiteral("UncollectedWin"), s.uncollectedWin);
    file.endGroup();
    if (s.game) {
        file.beginGroup(QStringLiteral("game"));
        file.setValue(QStringLiteral("Stake"), s.game->stake);
        file.setValue(QStringLiteral("Lines"), s.game->lines);
        file.setValue(QStringLiteral("Bet"), s.game->bet);
        QStringList stops;
        for (int stop : s.game->stops)
            stops << QString::number(stop);
        file.setValue(QStringLiteral("Stops"), stops.join(u' '));
        file.endGroup();
    }
    if (s.gamble) {
        file.beginGroup(QStringLiteral("gamble"));
        file.setValue(QStringLiteral("Amount"), s.gamble->amount);
        file.setValue(QStringLiteral("Guesses"), s.gamble->guesses);
        file.endGroup();
    }
    file.beginGroup(QStringLiteral("books"));
    file.setValue(QStringLiteral("CredIn"), s.meters->in);
    file.setValue(QStringLiteral("CredOut"), s.meters->out);
    file.setValue(QStringLiteral("CredPlayed"), s.meters->played);
    file.setValue(QStringLiteral("CredWon"), s.meters->won);
    file.setValue(QStringLiteral("GamesPlayed"), s.meters->games);
    file.endGroup();
    file.beginWriteArray(QStringLiteral("history"));
    for (int i = 0; i < s.history.size(); ++i) {
        const GameRecord &r = s.history[i];
        file.setArrayIndex(i);
        file.setValue(QStringLiteral("Time"), r.time.toUTC().toString(Qt::ISODate));
        file.setValue(QStringLiteral("GameType"), r.gameType);
        file.setValue(QStringLiteral("Lines"), r.lines);
        file.setValue(QStringLiteral("Bet"), r.bet);
        QStringList stops, wins, guesses;
        for (int stop : r.stops)
            stops << QString::number(stop);
        for (qint32 win : r.lineWins)
            wins << QString::number(win);
        for (const GambleGuess &g : r.guesses)
            guesses << g.guess + u':' + g.card + u':' + QString::number(g.amountAfter);
        file.setValue(QStringLiteral("Stops"), stops.join(u' '));
        file.setValue(QStringLiteral("LineWins"), wins.join(u' '));
        file.setValue(QStringLiteral("Total"), r.total);
        file.setValue(QStringLiteral("Gamble"), guesses.join(u' '));
        file.setValue(QStringLiteral("Interrupted"), r.interrupted ? 1 : 0);
    }
    file.endArray();
    file.sync();
}

// The second, third and fourth formats were written by the game's own writer, as the current
// one is but for the points and the check values: the fourth kept the session's points in
// Machine.ini and had a check value of every byte; the third had the points but a check value
// of the money's figures and no format figure; the second had neither figures nor session.
QByteArray olderOwnFormat(int format, const QString &path, const MachineSnapshot &s)
{
    QByteArray text;
    {
        MachineStore store;
        if (!store.save(s))
            return {};
        // The fifth kept the session's points in the plot file, as the current one does.
        if (format == 5)
            store.savePlot(s.play);
        text = readFile(path);
    }
    QList<QByteArray> lines = text.split('\n');
    // The current format's first lines: [machine], its check value, its format.
    if (lines.value(0) != "[machine]" || !lines.value(1).startsWith("Check=") || !lines.value(2).startsWith("Format="))
        return {};
    lines.remove(1, 2);
    // The fifth had no change number or figures before it in its books.
    lines.removeIf([](const QByteArray &line) { return line.startsWith("Change=") || line.startsWith("Before="); });
    if (format == 5) {
        lines.insert(1, "Format=5");
        const QByteArray sealed = sealOf("farrowind machine file\n" + lines.join('\n'), 32);
        lines.insert(1, "Check=" + sealed);
        return lines.join('\n');
    }
    if (format >= 3)
        putPointsInSession(lines, s.play.history);
    if (format == 4) {
        lines.insert(1, "Format=4");
        const QByteArray sealed = sealOf("farrowind machine file\n" + lines.join('\n'), 32);
        lines.insert(1, "Check=" + sealed);
        return lines.join('\n');
    }
    const qsizetype endOfMachine = lines.indexOf(QByteArray());
    lines.insert(endOfMachine, "Check=" + moneySeal(s));
    text = lines.join('\n');
    if (format == 2) {
        for (const QByteArray &section : {QByteArray("\n[figures]\n"), QByteArray("\n[session]\n")}) {
            const qsizetype start = text.indexOf(section);
            text.remove(start, text.indexOf("\n[", start + 1) - start);
        }
    }
    return text;
}
} // namespace

class TestStoredFormats : public QObject
{
    Q_OBJECT

    TestConfigFolder m_config;

    static QString machineIni() { return MachineStore::filePath(); }

    void writeMeters(const MeterTotals &m)
    {
        using namespace StoredSettings;
        SettingsStore store;
        QVERIFY(store.write(MetersApplication, MetersSection, CredIn, QString::number(m.in)));
        QVERIFY(store.write(MetersApplication, MetersSection, CredOut, QString::number(m.out)));
        QVERIFY(store.write(MetersApplication, MetersSection, CredPlayed, QString::number(m.played)));
        QVERIFY(store.write(MetersApplication, MetersSection, CredWon, QString::number(m.won)));
        QVERIFY(store.write(GamesApplication, GamesSection, GamesPlayed, u' ' + QString::number(m.games)));
    }

private slots:
    void init()
    {
        m_config.clear();
        QVERIFY(QDir().mkpath(MachineStore::folder()));
    }

    void everyEarlierFormatKeepsEveryCredit_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<InFlight>("inFlight");
        for (int format = 1; format < MachineStore::Format; ++format) {
            QTest::addRow("format %d, game in flight", format) << format << InFlight::Game;
            QTest::addRow("format %d, double-up in flight", format) << format << InFlight::DoubleUp;
        }
    }
    void everyEarlierFormatKeepsEveryCredit()
    {
        QFETCH(int, format);
        QFETCH(InFlight, inFlight);
        const Left l = left(inFlight);
        if (format == 1) {
            writeFirstFormat(machineIni(), l.snapshot);
        } else {
            const QByteArray text = olderOwnFormat(format, machineIni(), l.snapshot);
            QVERIFY(!text.isEmpty());
            writeFile(machineIni(), text);
        }
        writeMeters(l.meters);

        Machine b;
        QVERIFY2(!b.notices.join(u' ').contains(QStringLiteral("damaged")), qPrintable(b.notices.join(u'|')));
        QVERIFY(b.session.canMoveMoney());
        if (inFlight == InFlight::DoubleUp) {
            QCOMPARE(b.notices, QStringList {QStringLiteral("An interrupted double-up was taken")});
            QCOMPARE(b.m().balance(), 995);
            QCOMPARE(b.m().uncollectedWin(), 160);
        } else if (format == 1) {
            // No check value vouches for its stops: the stake is handed back.
            QCOMPARE(b.notices, QStringList {QStringLiteral("An interrupted game was refunded: 200 credits")});
            QVERIFY(!b.session.spinning());
            QCOMPARE(b.m().balance(), 1000);
            QCOMPARE(b.m().uncollectedWin(), 0);
        } else {
            // Its check value vouches for its stops: it is finished as it would have ended.
            QVERIFY(b.session.spinning());
            b.finish();
            const qint32 win = LineEvaluator::evaluate(ReelOutcome::window(l.snapshot.game->stops), 10, 20).total;
            QCOMPARE(b.m().balance(), 800);
            QCOMPARE(b.m().uncollectedWin(), win);
        }
        QCOMPARE(b.books(), b.m().balance());
        QVERIFY(b.metersFollowBooks());
        QVERIFY(readFile(machineIni()).contains("\nFormat=" + QByteArray::number(MachineStore::Format) + '\n'));

        // Started again, the file is the current format's, believed as it stands, and the
        // figures and the plot of the formats that had them came along.
        const qint64 held = b.m().balance() + b.m().uncollectedWin();
        const PlayRecord play = b.session.accounts().play();
        Machine c;
        QVERIFY(c.notices.isEmpty());
        QCOMPARE(c.m().balance() + c.m().uncollectedWin(), held);
        const PlayRecord &now = c.session.accounts().play();
        QCOMPARE(now.allTime, play.allTime);
        QCOMPARE(pointTexts(now.history.points()), pointTexts(play.history.points()));
        if (format >= 3) {
            QCOMPARE(now.started, l.snapshot.play.started);
            // The first game's point as stored; a double-up settled at the start adds its result.
            QCOMPARE(now.history.points().first().games, l.snapshot.play.history.points().first().games);
            QCOMPARE(now.history.points().first().played, l.snapshot.play.history.points().first().played);
            QCOMPARE(now.history.points().last().net, now.session.net());
        }
    }

    // Sealed meter files are written beside the current format only: an earlier Machine.ini
    // beside them was put back, and is not believed. The meters give the balance; what the
    // file held outside it is not paid.
    void earlierFormatBesideSealedMetersIsNotBelieved_data()
    {
        QTest::addColumn<int>("format");
        for (int format = 2; format < MachineStore::Format; ++format)
            QTest::addRow("format %d", format) << format;
    }
    void earlierFormatBesideSealedMetersIsNotBelieved()
    {
        QFETCH(int, format);
        const Left l = left(InFlight::DoubleUp);
        const QByteArray text = olderOwnFormat(format, machineIni(), l.snapshot);
        QVERIFY(!text.isEmpty());
        writeFile(machineIni(), text);
        MeterTotals sealed = l.meters;
        sealed.change = 3;
        QVERIFY(MeterFiles().write(sealed));
        Machine b;
        QVERIFY2(b.notices.join(u' ').contains(QStringLiteral("older format")), qPrintable(b.notices.join(u'|')));
        QCOMPARE(b.m().balance(), l.meters.balance());
        QCOMPARE(b.m().uncollectedWin(), 0);
        QCOMPARE(QDir(MachineStore::folder()).entryList({QStringLiteral("Machine.ini.damaged-*")}).size(), 1);
    }

    // A newer version's file is neither read nor written over: play waits, and says why.
    void newerFormatIsRefused()
    {
        MachineSnapshot s = left(InFlight::DoubleUp).snapshot;
        QVERIFY(MachineStore().save(s));
        QByteArray text = readFile(machineIni());
        text.replace("Format=" + QByteArray::number(MachineStore::Format),
                     "Format=" + QByteArray::number(MachineStore::Format + 1));
        writeFile(machineIni(), text);
        writeMeters(*s.meters);

        Machine b;
        QCOMPARE(b.m().balance(), 0);
        QVERIFY(!b.session.canMoveMoney());
        QVERIFY(!b.session.addCredits(100));
        QVERIFY(!b.session.storeNow());
        QVERIFY2(b.storeFailures.value(0).contains(QStringLiteral("newer version")),
                 qPrintable(b.storeFailures.value(0)));
        b.clock.advanceMs(GameSession::StoreRetryMs);
        QVERIFY(!b.session.canMoveMoney());
        QCOMPARE(readFile(machineIni()), text);
    }
};

QTEST_GUILESS_MAIN(TestStoredFormats)
#include "tst_storedformats.moc"
