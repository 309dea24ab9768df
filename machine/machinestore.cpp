// SPDX-License-Identifier: MIT
#include "machine/machinestore.h"

#include "machine/settingsstore.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();

class MachineFile : public QSettings
{
public:
    MachineFile()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, StoredSettings::Organisation, MachineStore::Application)
    {
        setFallbacksEnabled(false);
    }
};

QString joined(const auto &values)
{
    QStringList parts;
    for (const auto v : values)
        parts << QString::number(v);
    return parts.join(u' ');
}

// A stored whole number; text that is not one is logged and counts as 0.
qint64 whole(const QSettings &file, const QString &key, bool *present = nullptr)
{
    const QVariant stored = file.value(key);
    if (present)
        *present = stored.isValid();
    if (!stored.isValid())
        return 0;
    const QString text =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(u',') : stored.toString();
    bool isNumber = false;
    const qint64 n = SettingsStore::wholeNumber(text, &isNumber);
    if (!isNumber) {
        qCWarning(lcSettings) << "Stored" << key << "in" << file.fileName() << "is not a number:" << text
                              << "- counting it as 0";
        return 0;
    }
    return n;
}

// Whole numbers separated by blanks; empty when any of them is not one.
QList<qint64> numbers(const QSettings &file, const QString &key)
{
    const QVariant stored = file.value(key);
    const QString text =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(u' ') : stored.toString();
    QList<qint64> out;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        out << part.toLongLong(&ok);
        if (!ok)
            return {};
    }
    return out;
}

std::optional<std::array<int, 5>> stopsFrom(const QList<qint64> &values)
{
    if (values.size() != 5)
        return std::nullopt;
    std::array<int, 5> stops {};
    for (int k = 0; k < 5; ++k) {
        if (values[k] < 1 || values[k] > 20)
            return std::nullopt;
        stops[k] = int(values[k]);
    }
    return stops;
}

bool isLineChoice(qint64 lines)
{
    return lines == 1 || lines == 3 || lines == 5 || lines == 7 || lines == 10;
}

bool isBetChoice(qint64 bet)
{
    return bet == 1 || bet == 2 || bet == 5 || bet == 10 || bet == 20;
}

void writeRecord(QSettings &file, const GameRecord &r)
{
    file.setValue(QStringLiteral("Time"), r.time.toUTC().toString(Qt::ISODate));
    file.setValue(QStringLiteral("GameType"), int(r.gameType));
    file.setValue(QStringLiteral("Lines"), int(r.lines));
    file.setValue(QStringLiteral("Bet"), int(r.bet));
    file.setValue(QStringLiteral("Stops"), joined(r.stops));
    file.setValue(QStringLiteral("LineWins"), joined(r.lineWins));
    file.setValue(QStringLiteral("Total"), r.total);
    QStringList guesses;
    for (const GambleGuess &g : r.guesses)
        guesses << g.guess + u':' + g.card + u':' + QString::number(g.amountAfter);
    file.setValue(QStringLiteral("Gamble"), guesses.join(u' '));
    if (r.gambleResult)
        file.setValue(QStringLiteral("GambleResult"), *r.gambleResult);
    file.setValue(QStringLiteral("Interrupted"), r.interrupted ? 1 : 0);
}

std::optional<GameRecord> readRecord(const QSettings &file)
{
    GameRecord r;
    r.time = QDateTime::fromString(file.value(QStringLiteral("Time")).toString(), Qt::ISODate);
    r.gameType = whole(file, QStringLiteral("GameType")) == -1 ? -1 : 0;
    const qint64 lines = whole(file, QStringLiteral("Lines"));
    const qint64 bet = whole(file, QStringLiteral("Bet"));
    const auto stops = stopsFrom(numbers(file, QStringLiteral("Stops")));
    const QList<qint64> wins = numbers(file, QStringLiteral("LineWins"));
    if (!isLineChoice(lines) || !isBetChoice(bet) || !stops || wins.size() != 10)
        return std::nullopt;
    r.lines = int(lines);
    r.bet = int(bet);
    r.stops = *stops;
    for (int i = 0; i < 10; ++i)
        r.lineWins[i] = qint32(std::clamp<qint64>(wins[i], 0, Int32Max));
    r.total = qint32(std::clamp<qint64>(whole(file, QStringLiteral("Total")), 0, Int32Max));
    const QString gamble = file.value(QStringLiteral("Gamble")).toString();
    for (const QString &entry : gamble.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':');
        if (parts.size() == 3)
            r.guesses << GambleGuess {parts[0], parts[1],
                                      qint32(std::clamp<qint64>(parts[2].toLongLong(), 0, Int32Max))};
    }
    bool present = false;
    const qint64 result = whole(file, QStringLiteral("GambleResult"), &present);
    if (present)
        r.gambleResult = qint32(std::clamp<qint64>(result, 0, Int32Max));
    r.interrupted = whole(file, QStringLiteral("Interrupted")) != 0;
    return r;
}
} // namespace

QString MachineStore::filePath()
{
    return MachineFile().fileName();
}

bool MachineStore::save(const MachineSnapshot &s)
{
    QSettings::Status status;
    QString fileName;
    {
        MachineFile file;
        file.clear();
        file.beginGroup(QStringLiteral("machine"));
        file.setValue(QStringLiteral("GameType"), int(s.gameType));
        file.setValue(QStringLiteral("Balance"), s.balance);
        file.setValue(QStringLiteral("UncollectedWin"), s.uncollectedWin);
        file.endGroup();
        if (s.game) {
            file.beginGroup(QStringLiteral("game"));
            file.setValue(QStringLiteral("Stake"), s.game->stake);
            file.setValue(QStringLiteral("Lines"), int(s.game->lines));
            file.setValue(QStringLiteral("Bet"), int(s.game->bet));
            file.setValue(QStringLiteral("Stops"), joined(s.game->stops));
            file.endGroup();
        }
        if (s.gamble) {
            file.beginGroup(QStringLiteral("gamble"));
            file.setValue(QStringLiteral("Amount"), s.gamble->amount);
            file.setValue(QStringLiteral("Guesses"), s.gamble->guesses);
            file.endGroup();
        }
        if (s.meters) {
            file.beginGroup(QStringLiteral("books"));
            file.setValue(QStringLiteral("CredIn"), s.meters->in);
            file.setValue(QStringLiteral("CredOut"), s.meters->out);
            file.setValue(QStringLiteral("CredPlayed"), s.meters->played);
            file.setValue(QStringLiteral("CredWon"), s.meters->won);
            file.setValue(QStringLiteral("GamesPlayed"), s.meters->games);
            file.endGroup();
        }
        const qsizetype first = std::max<qsizetype>(0, s.history.size() - HistorySize);
        file.beginWriteArray(QStringLiteral("history"));
        for (qsizetype i = first; i < s.history.size(); ++i) {
            file.setArrayIndex(int(i - first));
            writeRecord(file, s.history[i]);
        }
        file.endArray();
        file.sync();
        status = file.status();
        fileName = file.fileName();
    }
    if (status != QSettings::NoError) {
        qCWarning(lcSettings) << "Could not store the machine's state in" << fileName;
        return false;
    }
    return true;
}

MachineSnapshot MachineStore::load() const
{
    MachineFile file;
    if (file.status() != QSettings::NoError)
        qCWarning(lcSettings) << file.fileName() << "is damaged; reading what can still be read";
    MachineSnapshot s;
    file.beginGroup(QStringLiteral("machine"));
    s.gameType = whole(file, QStringLiteral("GameType")) == -1 ? -1 : 0;
    s.balance = std::clamp(whole(file, QStringLiteral("Balance")), Int32Min, Int32Max);
    s.uncollectedWin = std::clamp<qint64>(whole(file, QStringLiteral("UncollectedWin")), 0, Int32Max);
    file.endGroup();

    if (file.childGroups().contains(QStringLiteral("game"))) {
        file.beginGroup(QStringLiteral("game"));
        GameInFlight g;
        const qint64 lines = whole(file, QStringLiteral("Lines"));
        const qint64 bet = whole(file, QStringLiteral("Bet"));
        const auto stops = stopsFrom(numbers(file, QStringLiteral("Stops")));
        if (isLineChoice(lines) && isBetChoice(bet) && stops) {
            g.lines = int(lines);
            g.bet = int(bet);
            g.stake = g.lines * g.bet; // what was taken, whatever the file says
            g.stops = *stops;
            s.game = g;
        } else {
            qCWarning(lcSettings) << "The game in flight in" << file.fileName() << "makes no sense; dropping it";
        }
        file.endGroup();
    }
    if (file.childGroups().contains(QStringLiteral("gamble"))) {
        file.beginGroup(QStringLiteral("gamble"));
        s.gamble = GambleInFlight {qint32(std::clamp<qint64>(whole(file, QStringLiteral("Amount")), 0, Int32Max)),
                                   qint32(std::clamp<qint64>(whole(file, QStringLiteral("Guesses")), 0, 5))};
        file.endGroup();
    }
    if (file.childGroups().contains(QStringLiteral("books"))) {
        file.beginGroup(QStringLiteral("books"));
        s.meters = MeterTotals {whole(file, QStringLiteral("CredIn")), whole(file, QStringLiteral("CredOut")),
                                whole(file, QStringLiteral("CredPlayed")), whole(file, QStringLiteral("CredWon")),
                                whole(file, QStringLiteral("GamesPlayed"))};
        file.endGroup();
    }
    // A damaged size can be any int; a negative one holds nothing.
    const int count = std::max(0, file.beginReadArray(QStringLiteral("history")));
    for (int i = std::max(0, count - HistorySize); i < count; ++i) {
        file.setArrayIndex(i);
        if (const auto record = readRecord(file))
            s.history << *record;
    }
    file.endArray();
    return s;
}
