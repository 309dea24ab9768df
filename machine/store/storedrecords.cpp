// SPDX-License-Identifier: MIT
#include "machine/store/storedrecords.h"

#include "machine/logging.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace StoredRecords {
namespace {
// Turns past games and the player's figures into INI keys and back, testing what it reads before
// it reaches the caller. writeRecord() and readRecord() mirror each other key by key, and a broken
// game marks the file damaged. The play figures go through playTexts(), a list of keys and texts
// that writePlay() stores and playSeal() hashes. readPlay() parses the figures, builds that list
// again from the parsed values and compares the hashes, so each text must survive the round trip
// unchanged; a mismatch is logged and gives an empty record.
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
} // namespace

std::optional<std::array<int, 5>> stopsFrom(const QList<qint64> &values)
{
    // The count is tested first, as the loop below indexes five entries without looking again.
    if (values.size() != 5)
        return std::nullopt;
    std::array<int, 5> stops {};
    for (int k = 0; k < 5; ++k) {
        // Tested as 64-bit figures before the cast: 4294967297 would turn into 1 as an int and
        // pass.
        if (values[k] < 1 || values[k] > 20)
            return std::nullopt;
        stops[k] = int(values[k]);
    }
    return stops;
}

bool isLineChoice(qint64 lines)
{
    // Takes the figure as it was read, so that readRecord() narrows it to int only once it is
    // known to be one of these.
    return lines == 1 || lines == 3 || lines == 5 || lines == 7 || lines == 10;
}

bool isBetChoice(qint64 bet)
{
    return bet == 1 || bet == 2 || bet == 5 || bet == 10 || bet == 20;
}

void writeRecord(IniText &file, const QString &prefix, const GameRecord &r)
{
    // Written in UTC and to the second: Qt::ISODate leaves out milliseconds, so a time read back
    // can be up to a second earlier than the one recorded.
    file.set(prefix + QStringLiteral("Time"), r.time.toUTC().toString(Qt::ISODate));
    file.set(prefix + QStringLiteral("GameType"), r.gameType);
    file.set(prefix + QStringLiteral("Lines"), r.lines);
    file.set(prefix + QStringLiteral("Bet"), r.bet);
    file.set(prefix + QStringLiteral("Stops"), StoredNumber::joined(r.stops));
    file.set(prefix + QStringLiteral("LineWins"), StoredNumber::joined(r.lineWins));
    file.set(prefix + QStringLiteral("Total"), r.total);
    QStringList guesses;
    // One guess becomes guess:card:amount, and a space parts the guesses. readRecord() splits on
    // both signs, so neither the guess nor the card may hold a colon or a space.
    for (const GambleGuess &g : r.guesses)
        guesses << g.guess + u':' + g.card + u':' + QString::number(g.amountAfter);
    file.set(prefix + QStringLiteral("Gamble"), guesses.join(u' '));
    // Left out when there is no result, so that readRecord() can tell none from a result of 0.
    if (r.gambleResult)
        file.set(prefix + QStringLiteral("GambleResult"), *r.gambleResult);
    file.set(prefix + QStringLiteral("Interrupted"), r.interrupted ? 1 : 0);
}

std::optional<GameRecord> readRecord(const IniText &file, const QString &prefix)
{
    GameRecord r;
    // A missing or unreadable time gives an invalid QDateTime; the game is not refused for it.
    r.time = QDateTime::fromString(file.value(prefix + QStringLiteral("Time")).value_or(QString()), Qt::ISODate);
    r.gameType = file.whole(prefix + QStringLiteral("GameType")) == -1 ? -1 : 0;
    const qint64 lines = file.whole(prefix + QStringLiteral("Lines"));
    const qint64 bet = file.whole(prefix + QStringLiteral("Bet"));
    const auto stops = stopsFrom(file.numbers(prefix + QStringLiteral("Stops")));
    const QList<qint64> wins = file.numbers(prefix + QStringLiteral("LineWins"));
    // One bad figure here refuses the whole game. The line wins must number ten even where they
    // are 0, as the loop below indexes ten of them. The amounts that follow are clamped instead of
    // refused.
    if (!isLineChoice(lines) || !isBetChoice(bet) || !stops || wins.size() != 10) {
        file.damaged(QCoreApplication::translate("MachineStore", "a game in its history makes no sense"));
        return std::nullopt;
    }
    r.lines = int(lines);
    r.bet = int(bet);
    r.stops = *stops;
    // A win below 0 becomes 0 and one of 3,000,000,000 becomes 2,147,483,647, so the cast to
    // qint32 cannot wrap.
    for (int i = 0; i < 10; ++i)
        r.lineWins[i] = qint32(std::clamp<qint64>(wins[i], 0, Int32Max));
    r.total = qint32(std::clamp<qint64>(file.whole(prefix + QStringLiteral("Total")), 0, Int32Max));
    const QString gamble = file.value(prefix + QStringLiteral("Gamble")).value_or(QString());
    for (const QString &entry : gamble.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':');
        const std::optional<qint64> after = parts.size() == 3 ? StoredNumber::whole(parts[2]) : std::nullopt;
        // An entry without three parts, or whose amount is not whole, damages the file, yet the
        // loop goes on, so the guesses that can be read stay in the record.
        if (!after) {
            file.damaged(StoredNumber::notWhole(prefix + QStringLiteral("Gamble"), gamble));
            continue;
        }
        r.guesses << GambleGuess {parts[0], parts[1], qint32(std::clamp<qint64>(*after, 0, Int32Max))};
    }
    bool present = false;
    // The flag, not the value, decides whether there was a result, since 0 is a result too.
    const qint64 result = file.whole(prefix + QStringLiteral("GambleResult"), &present);
    if (present)
        r.gambleResult = qint32(std::clamp<qint64>(result, 0, Int32Max));
    r.interrupted = file.whole(prefix + QStringLiteral("Interrupted")) != 0;
    return r;
}

namespace {
// The figures of a span of play, in the order they are stored: the counts, then the sums.
struct CountKey
{
    const char *key;
    qint64 PlayFigures::*figure;
};
// Names and order both go into the check value through playTexts(). Renaming, adding or moving a
// row makes files already stored fail it or lack a key, and their figures then start again from
// nothing.
constexpr CountKey CountKeys[] = {{"Games", &PlayFigures::games},
                                  {"Played", &PlayFigures::played},
                                  {"Won", &PlayFigures::won},
                                  {"DoubleUpNet", &PlayFigures::doubleUpNet},
                                  {"Hits", &PlayFigures::hits},
                                  {"BiggestWin", &PlayFigures::biggestWin},
                                  {"LongestDry", &PlayFigures::longestDry},
                                  {"Dry", &PlayFigures::dry}};
struct SumKey
{
    const char *key;
    // Kept apart from the counts because a double needs its own way of being written and is read
    // by realText().
    double PlayFigures::*figure;
};
constexpr SumKey SumKeys[] = {{"ExpectedWon", &PlayFigures::expectedWon},
                              {"ExpectedHits", &PlayFigures::expectedHits},
                              {"WonVariance", &PlayFigures::wonVariance}};

// Each figure's text under its key in the section.
void appendFigureTexts(QList<std::pair<QString, QString>> &texts, const QString &section, const PlayFigures &f)
{
    for (const CountKey &c : CountKeys)
        texts.append({section + QLatin1String(c.key), QString::number(f.*c.figure)});
    // Seventeen significant digits bring a finite double back exactly. With fewer, a sum could
    // change on reading, and the check value made again from it would not match.
    for (const SumKey &s : SumKeys)
        texts.append({section + QLatin1String(s.key), QString::number(f.*s.figure, 'g', 17)});
}

} // namespace

QString pointText(const PlayHistory::Point &p)
{
    // Enough digits for a plot; the points are drawn, never added up again.
    return QStringLiteral("%1:%2:%3:%4:%5:%6")
        .arg(p.games)
        .arg(p.net)
        .arg(p.played)
        .arg(p.won)
        .arg(QString::number(p.expectedWon, 'g', 10), QString::number(p.wonVariance, 'g', 10));
}

namespace {
QString pointsText(const QList<PlayHistory::Point> &points)
{
    // No points give an empty text, which readPlay() turns back into no points because its split
    // skips empty parts.
    QStringList texts;
    texts.reserve(points.size());
    for (const PlayHistory::Point &p : points)
        texts << pointText(p);
    return texts.join(u' ');
}

// The texts of the figures and the session as stored, each under its key; points is the
// text of the session's points in the formats that kept them there, none in the current one.
QList<std::pair<QString, QString>> playTexts(const PlayRecord &play, const QString *points = nullptr)
{
    // The order of these appends is part of the check value, so writing and reading both take the
    // list from here.
    QList<std::pair<QString, QString>> texts;
    appendFigureTexts(texts, QStringLiteral("figures/"), play.allTime);
    texts.append({QStringLiteral("session/Open"), play.open ? QStringLiteral("1") : QStringLiteral("0")});
    texts.append({QStringLiteral("session/Started"), play.started.toUTC().toString(Qt::ISODate)});
    texts.append({QStringLiteral("session/ElapsedMs"), QString::number(play.elapsedMs)});
    texts.append({QStringLiteral("session/CheckedAtMs"), QString::number(play.checkedAtMs)});
    appendFigureTexts(texts, QStringLiteral("session/"), play.session);
    // Stride and Points join the list together or not at all, so the check value covers them just
    // where the section holds them.
    if (points) {
        texts.append({QStringLiteral("session/Stride"), QString::number(play.history.stride())});
        texts.append({QStringLiteral("session/Points"), *points});
    }
    return texts;
}

QString playSeal(const QList<std::pair<QString, QString>> &texts)
{
    // The hashed text runs on like this: farrowind figures figures/Games=12 figures/Played=60. The
    // first 16 hex digits of its SHA-256, 64 bits, are kept.
    QByteArray all = "farrowind figures";
    for (const auto &[key, text] : texts)
        all += ' ' + key.toUtf8() + '=' + text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

void writePlay(IniText &file, const PlayRecord &play)
{
    const QList<std::pair<QString, QString>> texts = playTexts(play);
    for (const auto &[key, text] : texts)
        file.set(key, text);
    // Check is set apart from the loop because it is made from the texts and cannot be one of
    // them.
    file.set(QStringLiteral("session/Check"), playSeal(texts));
}

namespace {
std::optional<qint64> wholeText(const QString &text)
{
    // An empty text fails the conversion, so callers pass an empty string for a missing key and
    // get none back.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> realText(const QString &text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && std::isfinite(d) && d >= 0 ? std::optional<double>(d) : std::nullopt;
}

std::optional<PlayFigures> figuresFrom(const IniText &file, const QString &section)
{
    const auto text = [&](const char *key) {
        return file.value(section + u'/' + QLatin1String(key)).value_or(QString());
    };
    PlayFigures f;
    for (const CountKey &c : CountKeys) {
        const std::optional<qint64> n = wholeText(text(c.key));
        // Only the double-up's result can be below nothing.
        if (!n || (*n < 0 && c.figure != &PlayFigures::doubleUpNet))
            return std::nullopt;
        f.*c.figure = *n;
    }
    for (const SumKey &s : SumKeys) {
        const std::optional<double> d = realText(text(s.key));
        if (!d)
            return std::nullopt;
        f.*s.figure = *d;
    }
    // The figures must agree with each other: games 10, longestDry 4 and dry 5 are refused,
    // because dry may not pass longestDry.
    if (f.hits > f.games || f.longestDry > f.games || f.dry > f.longestDry || f.biggestWin > f.won)
        return std::nullopt;
    return f;
}

} // namespace

std::optional<PlayHistory::Point> pointFrom(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 6)
        return std::nullopt;
    PlayHistory::Point p;
    const auto games = wholeText(parts[0]);
    const auto net = wholeText(parts[1]);
    const auto played = wholeText(parts[2]);
    const auto won = wholeText(parts[3]);
    const auto expected = realText(parts[4]);
    const auto variance = realText(parts[5]);
    // Net may be below 0, so 120:-35:600:565:570.5:8100 is a point, while a negative games, played
    // or won refuses the text.
    if (!games || !net || !played || !won || !expected || !variance || *games < 0 || *played < 0 || *won < 0)
        return std::nullopt;
    return PlayHistory::Point {*games, *net, *played, *won, *expected, *variance};
}

// The stored figures and session, or none when they are missing, fail their check value or
// make no sense. Formats before the current one kept the session's points there too.
PlayRecord readPlay(const IniText &file, const QString &fileName, bool pointsApart)
{
    PlayRecord play;
    // Nothing is stored only when both sections are absent. With just one of them, figuresFrom()
    // finds the other's keys empty and the figures are given up as damaged.
    if (!file.hasGroup(QStringLiteral("figures")) && !file.hasGroup(QStringLiteral("session")))
        return play; // none stored yet
    // Gives back a fresh record and not the half-filled play, so no figure read before the failure
    // is kept. It logs but does not call file.damaged().
    const auto damaged = [&](const char *why) {
        qCWarning(lcSettings) << "The player's figures in" << fileName << why
                              << "- starting them again from nothing; the credits are not affected";
        return PlayRecord {};
    };
    const std::optional<PlayFigures> allTime = figuresFrom(file, QStringLiteral("figures"));
    const std::optional<PlayFigures> session = figuresFrom(file, QStringLiteral("session"));
    if (!allTime || !session)
        return damaged("are not figures");
    play.allTime = *allTime;
    play.session = *session;
    play.open = file.value(QStringLiteral("session/Open")) == QStringLiteral("1");
    play.started =
        QDateTime::fromString(file.value(QStringLiteral("session/Started")).value_or(QString()), Qt::ISODate);
    const auto elapsed = wholeText(file.value(QStringLiteral("session/ElapsedMs")).value_or(QString()));
    const auto checked = wholeText(file.value(QStringLiteral("session/CheckedAtMs")).value_or(QString()));
    // CheckedAtMs may equal ElapsedMs but not pass it: 6000 against 5000 is refused.
    if (!elapsed || !checked || *elapsed < 0 || *checked < 0 || *checked > *elapsed)
        return damaged("hold a session clock that makes no sense");
    play.elapsedMs = *elapsed;
    play.checkedAtMs = *checked;
    if (pointsApart) {
        // The check value is made from the parsed fields, not the raw text, so each field it
        // covers must be filled in before this test.
        if (file.value(QStringLiteral("session/Check")) != playSeal(playTexts(play)))
            return damaged("do not fit their check value");
        return play;
    }
    const auto stride = wholeText(file.value(QStringLiteral("session/Stride")).value_or(QString()));
    if (!stride || *stride < 1 || *stride > PlayHistory::StrideTop)
        return damaged("hold a session clock that makes no sense");
    QList<PlayHistory::Point> points;
    const QStringList texts =
        file.value(QStringLiteral("session/Points")).value_or(QString()).split(u' ', Qt::SkipEmptyParts);
    // Tested before the points are parsed, so a list that is too long never reaches restore().
    if (texts.size() > PlayHistory::MaxPoints)
        return damaged("hold too many points");
    for (const QString &text : texts) {
        const std::optional<PlayHistory::Point> p = pointFrom(text);
        if (!p)
            return damaged("hold a point that is not one");
        points << *p;
    }
    // The history is filled before the check because playTexts() takes the stride from it, and the
    // points' text is made again from what it now holds.
    play.history.restore(std::move(points), *stride);
    const QString pointTexts = pointsText(play.history.points());
    if (file.value(QStringLiteral("session/Check")) != playSeal(playTexts(play, &pointTexts)))
        return damaged("do not fit their check value");
    return play;
}
} // namespace StoredRecords
