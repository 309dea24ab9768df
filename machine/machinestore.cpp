// SPDX-License-Identifier: MIT
#include "machine/machinestore.h"

#include "machine/gamesplayedcounter.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();

// Only for where the file lives: the same folder as the meter files.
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

// The file as sections of keys and texts, in the INI form QSettings reads and writes. Read
// and written here, not through QSettings, so each step of the write is ours to sync and a
// file replaced under a running game is never read from a cache.
class IniText
{
public:
    void set(const QString &key, const QString &value) { record(key, value); }
    void set(const QString &key, qint64 value) { set(key, QString::number(value)); }
    void beginGroup(const QString &group) { m_group = group + u'/'; }
    void endGroup() { m_group.clear(); }
    std::optional<QString> value(const QString &key) const
    {
        const auto found = m_values.constFind(m_group + key);
        return found == m_values.cend() ? std::nullopt : std::optional<QString>(*found);
    }
    bool hasGroup(const QString &group) const { return m_groups.contains(group); }
    QStringList groups() const { return QStringList(m_groups.cbegin(), m_groups.cend()); }

    // The first thing found that the game never writes; empty while none is.
    QString damage() const { return m_damage; }
    void damaged(const QString &why) const
    {
        if (m_damage.isEmpty())
            m_damage = why;
    }

    QByteArray text() const
    {
        // Sections in the order first used, keys in the order set.
        QByteArray out;
        QString section;
        for (const QString &name : m_order) {
            const qsizetype slash = name.indexOf(u'/');
            const QString group = name.left(slash);
            if (group != section || out.isEmpty()) {
                if (!out.isEmpty())
                    out += '\n';
                out += '[' + group.toUtf8() + "]\n";
                section = group;
            }
            QString key = name.mid(slash + 1);
            key.replace(u'/', u'\\');
            out += key.toUtf8() + '=' + escaped(m_values.value(name)) + '\n';
        }
        return out;
    }

    void record(const QString &key, const QString &value)
    {
        const QString name = m_group + key;
        if (!m_values.contains(name))
            m_order << name;
        m_values[name] = value;
    }

    static IniText parse(const QByteArray &bytes)
    {
        IniText ini;
        QString group = QStringLiteral("General");
        for (QByteArray line : bytes.split('\n')) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
                continue;
            if (line.startsWith('[')) {
                const qsizetype close = line.indexOf(']');
                group = QString::fromUtf8(line.mid(1, close < 0 ? -1 : close - 1)).trimmed();
                ini.m_groups.insert(group);
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            if (eq <= 0) {
                ini.damaged(QCoreApplication::translate("MachineStore", "it has a line that is not a setting"));
                continue;
            }
            QString key = QString::fromUtf8(line.left(eq)).trimmed();
            key.replace(u'\\', u'/');
            ini.m_values[group + u'/' + key] = unescaped(line.mid(eq + 1).trimmed());
        }
        return ini;
    }

private:
    // A value is written as it is unless reading it back would change it; then it is quoted,
    // with backslash escapes for the quote, the backslash and every control character.
    static QByteArray escaped(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        bool plain = !utf8.startsWith(' ') && !utf8.endsWith(' ') && !utf8.startsWith('"');
        for (char c : utf8)
            plain = plain && (uchar(c) >= 0x20 && c != 0x7f) && c != ',' && c != ';' && c != '\\' && c != '"';
        if (plain)
            return utf8;
        QByteArray out = "\"";
        for (char c : utf8) {
            if (c == '\\' || c == '"')
                out += '\\';
            if (uchar(c) < 0x20 || c == 0x7f)
                out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
        return out + '"';
    }

    static QString unescaped(const QByteArray &raw)
    {
        if (!raw.startsWith('"'))
            return QString::fromUtf8(raw);
        QByteArray out;
        for (qsizetype i = 1; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '"')
                break;
            if (c != '\\' || i + 1 >= raw.size()) {
                out += c;
                continue;
            }
            const char next = raw[++i];
            const bool hex = next == 'x' && i + 2 < raw.size() && std::isxdigit(uchar(raw[i + 1]))
                             && std::isxdigit(uchar(raw[i + 2]));
            if (hex) {
                out += char(raw.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                out += next;
            }
        }
        return QString::fromUtf8(out);
    }

    QHash<QString, QString> m_values;
    QStringList m_order;
    QSet<QString> m_groups;
    QString m_group;
    mutable QString m_damage;
};

// A whole number as the game writes one: digits, a minus sign before them at most, blanks
// around them at most. Anything else, a number's leading digits included, is none.
std::optional<qint64> strictWhole(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype first = t.startsWith(u'-') ? 1 : 0;
    if (t.size() == first)
        return std::nullopt;
    for (qsizetype i = first; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString notWhole(const QString &key, const QString &text)
{
    return QCoreApplication::translate("MachineStore", "%1 is not a whole number: \"%2\"")
        .arg(key, QString(text).replace(QChar(0), QStringLiteral("\\0")));
}

// A stored whole number. Text that is not one makes the file damaged (and counts as 0 only
// so the figures read so far stay within their limits).
qint64 whole(const IniText &file, const QString &key, bool *present = nullptr)
{
    const std::optional<QString> stored = file.value(key);
    if (present)
        *present = stored.has_value();
    if (!stored)
        return 0;
    const std::optional<qint64> n = strictWhole(*stored);
    if (!n) {
        file.damaged(notWhole(key, *stored));
        return 0;
    }
    return *n;
}

// Whole numbers separated by blanks; empty (and the file damaged) when any of them is not one.
QList<qint64> numbers(const IniText &file, const QString &key)
{
    QList<qint64> out;
    const QString text = file.value(key).value_or(QString());
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<qint64> n = strictWhole(part);
        if (!n) {
            file.damaged(notWhole(key, text));
            return {};
        }
        out << *n;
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

void writeRecord(IniText &file, const QString &prefix, const GameRecord &r)
{
    file.set(prefix + QStringLiteral("Time"), r.time.toUTC().toString(Qt::ISODate));
    file.set(prefix + QStringLiteral("GameType"), r.gameType);
    file.set(prefix + QStringLiteral("Lines"), r.lines);
    file.set(prefix + QStringLiteral("Bet"), r.bet);
    file.set(prefix + QStringLiteral("Stops"), joined(r.stops));
    file.set(prefix + QStringLiteral("LineWins"), joined(r.lineWins));
    file.set(prefix + QStringLiteral("Total"), r.total);
    QStringList guesses;
    for (const GambleGuess &g : r.guesses)
        guesses << g.guess + u':' + g.card + u':' + QString::number(g.amountAfter);
    file.set(prefix + QStringLiteral("Gamble"), guesses.join(u' '));
    if (r.gambleResult)
        file.set(prefix + QStringLiteral("GambleResult"), *r.gambleResult);
    file.set(prefix + QStringLiteral("Interrupted"), r.interrupted ? 1 : 0);
}

std::optional<GameRecord> readRecord(const IniText &file, const QString &prefix)
{
    GameRecord r;
    r.time = QDateTime::fromString(file.value(prefix + QStringLiteral("Time")).value_or(QString()), Qt::ISODate);
    r.gameType = whole(file, prefix + QStringLiteral("GameType")) == -1 ? -1 : 0;
    const qint64 lines = whole(file, prefix + QStringLiteral("Lines"));
    const qint64 bet = whole(file, prefix + QStringLiteral("Bet"));
    const auto stops = stopsFrom(numbers(file, prefix + QStringLiteral("Stops")));
    const QList<qint64> wins = numbers(file, prefix + QStringLiteral("LineWins"));
    if (!isLineChoice(lines) || !isBetChoice(bet) || !stops || wins.size() != 10) {
        file.damaged(QCoreApplication::translate("MachineStore", "a game in its history makes no sense"));
        return std::nullopt;
    }
    r.lines = int(lines);
    r.bet = int(bet);
    r.stops = *stops;
    for (int i = 0; i < 10; ++i)
        r.lineWins[i] = qint32(std::clamp<qint64>(wins[i], 0, Int32Max));
    r.total = qint32(std::clamp<qint64>(whole(file, prefix + QStringLiteral("Total")), 0, Int32Max));
    const QString gamble = file.value(prefix + QStringLiteral("Gamble")).value_or(QString());
    for (const QString &entry : gamble.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':');
        const std::optional<qint64> after = parts.size() == 3 ? strictWhole(parts[2]) : std::nullopt;
        if (!after) {
            file.damaged(notWhole(prefix + QStringLiteral("Gamble"), gamble));
            continue;
        }
        r.guesses << GambleGuess {parts[0], parts[1], qint32(std::clamp<qint64>(*after, 0, Int32Max))};
    }
    bool present = false;
    const qint64 result = whole(file, prefix + QStringLiteral("GambleResult"), &present);
    if (present)
        r.gambleResult = qint32(std::clamp<qint64>(result, 0, Int32Max));
    r.interrupted = whole(file, prefix + QStringLiteral("Interrupted")) != 0;
    return r;
}

// The figures of a span of play, in the order they are stored: the counts, then the sums.
struct CountKey
{
    const char *key;
    qint64 PlayFigures::*figure;
};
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
    for (const SumKey &s : SumKeys)
        texts.append({section + QLatin1String(s.key), QString::number(f.*s.figure, 'g', 17)});
}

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

QString pointsText(const QList<PlayHistory::Point> &points)
{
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
    QList<std::pair<QString, QString>> texts;
    appendFigureTexts(texts, QStringLiteral("figures/"), play.allTime);
    texts.append({QStringLiteral("session/Open"), play.open ? QStringLiteral("1") : QStringLiteral("0")});
    texts.append({QStringLiteral("session/Started"), play.started.toUTC().toString(Qt::ISODate)});
    texts.append({QStringLiteral("session/ElapsedMs"), QString::number(play.elapsedMs)});
    texts.append({QStringLiteral("session/CheckedAtMs"), QString::number(play.checkedAtMs)});
    appendFigureTexts(texts, QStringLiteral("session/"), play.session);
    if (points) {
        texts.append({QStringLiteral("session/Stride"), QString::number(play.history.stride())});
        texts.append({QStringLiteral("session/Points"), *points});
    }
    return texts;
}

QString playSeal(const QList<std::pair<QString, QString>> &texts)
{
    QByteArray all = "farrowind figures";
    for (const auto &[key, text] : texts)
        all += ' ' + key.toUtf8() + '=' + text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex().left(16));
}

void writePlay(IniText &file, const PlayRecord &play)
{
    const QList<std::pair<QString, QString>> texts = playTexts(play);
    for (const auto &[key, text] : texts)
        file.set(key, text);
    file.set(QStringLiteral("session/Check"), playSeal(texts));
}

std::optional<qint64> wholeText(const QString &text)
{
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
    if (f.hits > f.games || f.longestDry > f.games || f.dry > f.longestDry || f.biggestWin > f.won)
        return std::nullopt;
    return f;
}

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
    if (!games || !net || !played || !won || !expected || !variance || *games < 0 || *played < 0 || *won < 0)
        return std::nullopt;
    return PlayHistory::Point {*games, *net, *played, *won, *expected, *variance};
}

// The stored figures and session, or none when they are missing, fail their check value or
// make no sense. Formats before the current one kept the session's points there too.
PlayRecord readPlay(const IniText &file, const QString &fileName, int format)
{
    PlayRecord play;
    if (!file.hasGroup(QStringLiteral("figures")) && !file.hasGroup(QStringLiteral("session")))
        return play; // none stored yet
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
    if (!elapsed || !checked || *elapsed < 0 || *checked < 0 || *checked > *elapsed)
        return damaged("hold a session clock that makes no sense");
    play.elapsedMs = *elapsed;
    play.checkedAtMs = *checked;
    if (format == MachineStore::Format) {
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
    if (texts.size() > PlayHistory::MaxPoints)
        return damaged("hold too many points");
    for (const QString &text : texts) {
        const std::optional<PlayHistory::Point> p = pointFrom(text);
        if (!p)
            return damaged("hold a point that is not one");
        points << *p;
    }
    play.history.restore(std::move(points), *stride);
    const QString pointTexts = pointsText(play.history.points());
    if (file.value(QStringLiteral("session/Check")) != playSeal(playTexts(play, &pointTexts)))
        return damaged("do not fit their check value");
    return play;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens a file of our own at path for writing: never through a link planted there, and never
// one that is there already. A file left by a run cut off before its rename is ours to
// replace; anything else at that name is left alone and refused.
int openFresh(const QByteArray &path, int &error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            error = 0;
            return fd;
        }
        error = errno;
        struct stat info = {};
        if (error != EEXIST || ::lstat(path.constData(), &info) != 0)
            return -1;
        if (!S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? EISDIR : ELOOP;
            return -1;
        }
        if (::unlink(path.constData()) != 0) {
            error = errno;
            return -1;
        }
    }
    return -1;
}

// The change time for a file about to replace path: now, and later than path's own. QSettings
// takes a file whose size and time (to the millisecond) have not changed for the one it read
// before, and the meter files are also read through it.
qint64 laterThan(const QByteArray &path)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0)
        return now;
    return std::max(now, qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000 + 1);
}

// Writes bytes to path through a file beside it, each step passed to the store's cut-off.
// As sync asks, the file is synced before the rename, so a power cut leaves the old file or
// the new one and never a part of it, and the folder after it, so the new name is on disk
// before anything written after it. renamed says whether path holds the bytes, even when the
// folder's sync failed after it.
QString replaceFile(const QString &path, const QByteArray &bytes, bool &renamed,
                    MachineStore::Sync sync = MachineStore::Sync::FileAndFolder)
{
    renamed = false;
    const QByteArray target = QFile::encodeName(path);
    // A file made read-only is left as it is, as QSettings would: the rename could replace it.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return systemError(errno);
    const QByteArray fresh = target + ".new";
    int error = 0;
    const int fd = openFresh(fresh, error);
    if (fd < 0)
        return systemError(error);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        written += n;
    }
    if (!error && sync != MachineStore::Sync::None && ::fsync(fd) != 0)
        error = errno;
    if (!error && sync == MachineStore::Sync::None) {
        const qint64 ms = laterThan(target);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1'000'000}};
        if (::futimens(fd, times) != 0)
            error = errno;
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(fresh.constData());
        return systemError(error);
    }
    StoreWrites::done();
    if (::rename(fresh.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(fresh.constData());
        return systemError(error);
    }
    renamed = true;
    StoreWrites::done();
    if (sync != MachineStore::Sync::FileAndFolder)
        return {};
    const int dir = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return systemError(errno);
    error = ::fsync(dir) != 0 ? errno : 0;
    ::close(dir);
    if (error)
        return systemError(error);
    StoreWrites::done();
    return {};
}
// The check value of a file's text: every byte of it counts.
QByteArray textSeal(const QByteArray &body)
{
    return QCryptographicHash::hash("farrowind machine file\n" + body, QCryptographicHash::Sha256).toHex().left(32);
}

const QByteArray CheckLine = "Check=";

// The text with its check value as the first line after the opening [machine].
QByteArray sealedText(const QByteArray &text)
{
    const QByteArray head = "[machine]\n";
    const QByteArray body = text.mid(head.size());
    return head + CheckLine + textSeal(text) + '\n' + body;
}

// Whether a file written since the fourth format carries the check value of its own text.
bool fitsTextSeal(const QByteArray &bytes)
{
    const QByteArray head = "[machine]\n" + CheckLine;
    const qsizetype end = bytes.indexOf('\n', head.size());
    if (!bytes.startsWith(head) || end < 0)
        return false;
    const QByteArray check = bytes.mid(head.size(), end - head.size());
    return check == textSeal("[machine]\n" + bytes.mid(end + 1));
}

// The sections a file of each format may hold.
QStringList sectionsOf(int format)
{
    QStringList all {QStringLiteral("machine"), QStringLiteral("game"), QStringLiteral("gamble"),
                     QStringLiteral("books"), QStringLiteral("history")};
    if (format >= 3)
        all << QStringLiteral("figures") << QStringLiteral("session");
    return all;
}

// The plot file: a first line naming the session and the stride of its points, then a point
// a line. Each line ends in a check value of its text and the line before it, so a line
// changed, lost or cut off is found, and a point is added without touching the ones before.
const QByteArray PlotHead = "farrowind plot 1";

QByteArray plotLine(QByteArray &check, const QByteArray &text)
{
    check = QCryptographicHash::hash(check + '\n' + text, QCryptographicHash::Sha256).toHex().left(16);
    return text + ' ' + check + '\n';
}

QByteArray plotSession(const QDateTime &started)
{
    return started.isValid() ? started.toUTC().toString(Qt::ISODate).toUtf8() : QByteArray("-");
}

QByteArray plotHead(QByteArray &check, const QDateTime &started, qint64 stride)
{
    check = PlotHead;
    return plotLine(check, PlotHead + ' ' + plotSession(started) + ' ' + QByteArray::number(stride));
}

// Adds bytes to the end of an existing file of our own: never through a link planted at its
// name, and never to a file that has another name too.
QString appendTo(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    struct stat info = {};
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    if (!error && (!S_ISREG(info.st_mode) || info.st_nlink != 1))
        error = EMLINK;
    for (qsizetype written = 0; !error && written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            written += n;
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    return error ? systemError(error) : QString();
}

QString dated(const QString &path)
{
    return path + QStringLiteral(".damaged-")
           + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}
} // namespace

QString MachineStore::keepCopy(const QString &path, QString &error)
{
    QString name = dated(path);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = dated(path) + u'-' + QString::number(n);
    const QByteArray source = QFile::encodeName(path);
    const QByteArray target = QFile::encodeName(name);
    // A second name for the same bytes: whatever replaces the file later leaves them here,
    // however large they are. Where the file system has no such names, a copy is written.
    if (::link(source.constData(), target.constData()) != 0) {
        const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
        const int out =
            in < 0 ? -1 : ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        int failed = in < 0 || out < 0 ? errno : 0;
        char block[65536];
        for (ssize_t n = 1; !failed && n > 0;) {
            n = ::read(in, block, sizeof block);
            failed = n < 0 ? errno : 0;
            for (ssize_t done = 0; !failed && done < n;) {
                const ssize_t w = ::write(out, block + done, size_t(n - done));
                failed = w <= 0 ? (w < 0 ? errno : EIO) : 0;
                done += std::max<ssize_t>(w, 0);
            }
        }
        if (!failed && ::fsync(out) != 0)
            failed = errno;
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
        if (failed) {
            if (out >= 0)
                ::unlink(target.constData());
            error = systemError(failed);
            return {};
        }
    }
    qCWarning(lcSettings) << path << "is kept as" << name << "before anything replaces it";
    return name;
}

MeterReading MachineStore::readMeters()
{
    using namespace StoredSettings;
    MeterReading r;
    const auto read = [&](const QString &application, const QString &section, const QString &key, qint64 &into) {
        const QString path = SettingsStore::filePath(application);
        QFile file(path);
        if (!file.exists())
            return;
        r.present = true;
        QByteArray bytes;
        if (file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly)) {
            if (r.damage.isEmpty()) {
                r.damage = file.size() > MaxFileSize
                               ? QCoreApplication::translate("MachineStore", "%1 is larger than 1 MB").arg(path)
                               : QStringLiteral("%1: %2").arg(path, file.errorString());
                r.damaged << path;
            }
            return;
        }
        bytes = file.readAll();
        const IniText ini = IniText::parse(bytes);
        const std::optional<QString> text = ini.value(section + u'/' + key);
        if (!text)
            return; // never written yet: 0
        const std::optional<qint64> n = strictWhole(*text);
        if (n) {
            into = *n;
        } else {
            if (r.damage.isEmpty())
                r.damage = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), notWhole(key, *text));
            if (!r.damaged.contains(path))
                r.damaged << path;
        }
    };
    read(MetersApplication, MetersSection, CredIn, r.totals.in);
    read(MetersApplication, MetersSection, CredOut, r.totals.out);
    read(MetersApplication, MetersSection, CredPlayed, r.totals.played);
    read(MetersApplication, MetersSection, CredWon, r.totals.won);
    read(GamesApplication, GamesSection, GamesPlayed, r.totals.games);
    return r;
}

QString MachineStore::filePath()
{
    return MachineFile().fileName();
}

QString MachineStore::folder()
{
    return QFileInfo(filePath()).path();
}

QString MachineStore::plotPath()
{
    return folder() + QStringLiteral("/Plot.log");
}

void MachineStore::loadPlot(PlayRecord &play, QString &damage)
{
    m_plot.reset();
    QFile file(plotPath());
    if (!file.exists() && !QFileInfo(file.fileName()).isSymLink())
        return; // none stored yet
    const auto damaged = [&](const QString &why) {
        qCWarning(lcSettings) << file.fileName() << "is damaged:" << why
                              << "- the plot starts afresh; the credits are not affected";
        damage = why;
    };
    if (file.size() > MaxFileSize)
        return damaged(QCoreApplication::translate("MachineStore", "it is larger than 1 MB"));
    if (!file.open(QIODevice::ReadOnly))
        return damaged(file.errorString());
    QList<QByteArray> lines = file.read(MaxFileSize + 1).split('\n');
    // Every line the game writes ends in a line break: whatever follows the last one was cut off.
    if (!lines.takeLast().isEmpty() || lines.isEmpty())
        return damaged(QCoreApplication::translate("MachineStore", "it is cut off"));
    QByteArray check = PlotHead;
    QList<QByteArray> texts;
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype blank = line.lastIndexOf(' ');
        QByteArray sealed = check;
        if (blank < 0 || plotLine(sealed, line.left(blank)) != line + '\n')
            return damaged(QCoreApplication::translate("MachineStore", "it does not fit its check values"));
        check = sealed;
        texts << line.left(blank);
    }
    const QList<QByteArray> head = texts.takeFirst().split(' ');
    const std::optional<qint64> stride = head.size() == 5 ? strictWhole(QString::fromLatin1(head[4])) : std::nullopt;
    if (head.size() != 5 || head[0] + ' ' + head[1] + ' ' + head[2] != PlotHead || !stride || *stride < 1
        || *stride > PlayHistory::StrideTop || texts.size() > PlayHistory::MaxPoints)
        return damaged(QCoreApplication::translate("MachineStore", "it is not a plot of this game's"));
    QList<PlayHistory::Point> points;
    for (const QByteArray &text : std::as_const(texts)) {
        const std::optional<PlayHistory::Point> p = pointFrom(QString::fromLatin1(text));
        if (!p)
            return damaged(QCoreApplication::translate("MachineStore", "it holds a point that is not one"));
        points << *p;
    }
    if (head[3] != plotSession(play.started))
        return; // another session's plot: this one has none yet
    // Points of games whose end a kill kept from Machine.ini are played again.
    const qsizetype stored = points.size();
    points.removeIf([&](const PlayHistory::Point &p) { return p.games > play.session.games; });
    play.history.restore(points, *stride);
    if (points.size() == stored)
        m_plot = Plotted {play.started, *stride, points, check};
}

void MachineStore::savePlot(const PlayRecord &play)
{
    const QList<PlayHistory::Point> &points = play.history.points();
    const qint64 stride = play.history.stride();
    const QString path = plotPath();
    QString error;
    if (m_plot && m_plot->started == play.started && m_plot->stride == stride && points.size() >= m_plot->points.size()
        && std::equal(m_plot->points.cbegin(), m_plot->points.cend(), points.cbegin())) {
        if (points.size() == m_plot->points.size())
            return;
        QByteArray check = m_plot->check;
        QByteArray added;
        for (qsizetype i = m_plot->points.size(); i < points.size(); ++i)
            added += plotLine(check, pointText(points[i]).toLatin1());
        error = appendTo(QFile::encodeName(path), added);
        if (error.isEmpty()) {
            StoreWrites::done();
            m_plot->points = points;
            m_plot->check = check;
            return;
        }
    }
    // Not a continuation of the file, or it cannot be added to: written whole.
    QByteArray check;
    QByteArray text = plotHead(check, play.started, stride);
    for (const PlayHistory::Point &p : points)
        text += plotLine(check, pointText(p).toLatin1());
    bool renamed = false;
    const QString rewriteError = replaceFile(path, text, renamed, Sync::File);
    if (renamed) {
        m_plot = Plotted {play.started, stride, points, check};
        return;
    }
    m_plot.reset();
    qCWarning(lcSettings) << "Could not store the plot in" << path << "because"
                          << (error.isEmpty() ? rewriteError : error) << "- the credits are not affected";
}

QString MachineStore::moneySeal(const MachineSnapshot &s)
{
    QStringList figures {QString::number(s.gameType), QString::number(s.balance), QString::number(s.uncollectedWin),
                         QString::number(s.offer)};
    if (s.game)
        figures << QStringLiteral("game") << QString::number(s.game->lines) << QString::number(s.game->bet)
                << joined(s.game->stops);
    if (s.gamble)
        figures << QStringLiteral("gamble") << QString::number(s.gamble->amount) << QString::number(s.gamble->guesses);
    if (s.meters) {
        const MeterTotals &m = *s.meters;
        figures << QStringLiteral("books") << QString::number(m.in) << QString::number(m.out)
                << QString::number(m.played) << QString::number(m.won) << QString::number(m.games)
                << QString::number(m.stake) << QString::number(m.held.value_or(-1));
    }
    const QByteArray text = "farrowind machine " + figures.join(u' ').toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16));
}

void MachineStore::makeFolder()
{
    if (!m_folderMade)
        QDir().mkpath(folder());
    m_folderMade = true;
}

bool MachineStore::saveMeters(const MeterTotals &books, bool credits, bool games)
{
    using namespace StoredSettings;
    // Written as QSettings writes them, since they are read through it too.
    const auto write = [this](const QString &application, const QString &section,
                              const QList<std::pair<QString, QString>> &values) {
        IniText file;
        file.beginGroup(section);
        for (const auto &[key, text] : values)
            file.set(key, text);
        bool renamed = false;
        const QString path = SettingsStore::filePath(application);
        const QString error = replaceFile(path, file.text(), renamed, Sync::None);
        if (!error.isEmpty()) {
            qCWarning(lcSettings) << "Could not store the meters in" << path << "because" << error;
            m_error = error;
        }
        return error.isEmpty();
    };
    m_error.clear();
    bool stored = true;
    // The game is counted before its stake is recorded, as it always was: a kill in between
    // leaves a game counted with its stake still to come, never a stake without its game.
    if (games)
        stored = write(GamesApplication, GamesSection, {{GamesPlayed, GamesPlayedCounter::storedText(books.games)}});
    if (credits)
        stored = write(MetersApplication, MetersSection,
                       {{CredIn, CaptionNumber::text(books.in)},
                        {CredOut, CaptionNumber::text(books.out)},
                        {CredPlayed, CaptionNumber::text(books.played)},
                        {CredWon, CaptionNumber::text(books.won)}})
                 && stored;
    return stored;
}

bool MachineStore::save(const MachineSnapshot &s, Sync sync)
{
    IniText file;
    file.beginGroup(QStringLiteral("machine"));
    file.set(QStringLiteral("Format"), Format);
    file.set(QStringLiteral("GameType"), s.gameType);
    file.set(QStringLiteral("Balance"), s.balance);
    file.set(QStringLiteral("UncollectedWin"), s.uncollectedWin);
    if (s.offer > 0)
        file.set(QStringLiteral("Offer"), s.offer);
    file.endGroup();
    if (s.game) {
        file.beginGroup(QStringLiteral("game"));
        file.set(QStringLiteral("Stake"), s.game->stake);
        file.set(QStringLiteral("Lines"), s.game->lines);
        file.set(QStringLiteral("Bet"), s.game->bet);
        file.set(QStringLiteral("Stops"), joined(s.game->stops));
        file.endGroup();
    }
    if (s.gamble) {
        file.beginGroup(QStringLiteral("gamble"));
        file.set(QStringLiteral("Amount"), s.gamble->amount);
        file.set(QStringLiteral("Guesses"), s.gamble->guesses);
        file.endGroup();
    }
    if (s.meters) {
        file.beginGroup(QStringLiteral("books"));
        file.set(QStringLiteral("CredIn"), s.meters->in);
        file.set(QStringLiteral("CredOut"), s.meters->out);
        file.set(QStringLiteral("CredPlayed"), s.meters->played);
        file.set(QStringLiteral("CredWon"), s.meters->won);
        file.set(QStringLiteral("GamesPlayed"), s.meters->games);
        file.set(QStringLiteral("Stake"), s.meters->stake);
        if (s.meters->held)
            file.set(QStringLiteral("Held"), *s.meters->held);
        file.endGroup();
    }
    writePlay(file, s.play);
    const qsizetype first = std::max<qsizetype>(0, s.history.size() - HistorySize);
    file.beginGroup(QStringLiteral("history"));
    for (qsizetype i = first; i < s.history.size(); ++i)
        writeRecord(file, QString::number(i - first + 1) + u'/', s.history[i]);
    file.set(QStringLiteral("size"), s.history.size() - first);
    file.endGroup();

    makeFolder();
    const QString path = filePath();
    bool renamed = false;
    // Machine.ini is never left to a power cut's mercy.
    m_error = replaceFile(path, sealedText(file.text()), renamed, std::min(sync, Sync::File));
    if (!m_error.isEmpty())
        qCWarning(lcSettings) << "Could not store the machine's state in" << path << "because" << m_error
                              << (renamed ? "after the file was replaced" : "");
    return renamed;
}

MachineSnapshot MachineStore::load()
{
    QFile stored(filePath());
    MachineSnapshot s;
    if (!stored.exists() && !QFileInfo(stored.fileName()).isSymLink())
        return s; // nothing stored yet
    const auto damaged = [&](const QString &why) {
        qCWarning(lcSettings) << stored.fileName() << "is damaged:" << why;
        s.damage = why;
        return s;
    };
    s.format = -1;
    // A file this large is no file the game wrote: it is not read at all.
    if (stored.size() > MaxFileSize)
        return damaged(QCoreApplication::translate("MachineStore", "it is larger than 1 MB"));
    if (!stored.open(QIODevice::ReadOnly))
        return damaged(stored.errorString());
    const QByteArray bytes = stored.read(MaxFileSize + 1);
    IniText file = IniText::parse(bytes);

    // Which format wrote it: a Format figure since there is one; before it, the check value
    // came in the second format and the player's figures in the third.
    const bool hasFormat = file.value(QStringLiteral("machine/Format")).has_value();
    const bool hasCheck = file.value(QStringLiteral("machine/Check")).has_value();
    if (hasFormat) {
        const std::optional<qint64> format = strictWhole(*file.value(QStringLiteral("machine/Format")));
        if (format && *format > Format) {
            s.format = int(std::min<qint64>(*format, 1'000'000));
            qCWarning(lcSettings) << stored.fileName() << "was written in format" << *format << ", newer than"
                                  << Format;
            return s;
        }
        if (!format || *format < 4)
            return damaged(notWhole(QStringLiteral("Format"), *file.value(QStringLiteral("machine/Format"))));
        s.format = int(*format);
    } else {
        s.format = !hasCheck
                       ? 1
                       : (file.hasGroup(QStringLiteral("figures")) || file.hasGroup(QStringLiteral("session")) ? 3 : 2);
    }
    const QStringList known = sectionsOf(s.format);
    for (const QString &group : file.groups()) {
        if (!known.contains(group))
            file.damaged(
                QCoreApplication::translate("MachineStore", "it has a section it never writes: [%1]").arg(group));
    }
    if (!file.hasGroup(QStringLiteral("machine")))
        file.damaged(QCoreApplication::translate("MachineStore", "it has no [machine] section"));
    if (!file.hasGroup(QStringLiteral("books")))
        file.damaged(QCoreApplication::translate("MachineStore", "it has no [books] section"));
    if (s.format >= 2 && !hasCheck)
        file.damaged(QCoreApplication::translate("MachineStore", "it has no check value"));

    file.beginGroup(QStringLiteral("machine"));
    s.gameType = whole(file, QStringLiteral("GameType")) == -1 ? -1 : 0;
    s.balance = std::clamp(whole(file, QStringLiteral("Balance")), Int32Min, Int32Max);
    s.uncollectedWin = std::clamp<qint64>(whole(file, QStringLiteral("UncollectedWin")), 0, HeldTop);
    s.offer = qint32(std::clamp<qint64>(whole(file, QStringLiteral("Offer")), 0, Int32Max));
    for (const char *key : {"GameType", "Balance", "UncollectedWin"}) {
        if (!file.value(QLatin1String(key)))
            file.damaged(QCoreApplication::translate("MachineStore", "it has no %1").arg(QLatin1String(key)));
    }
    const QString check = file.value(QStringLiteral("Check")).value_or(QString());
    file.endGroup();
    if (file.hasGroup(QStringLiteral("game"))) {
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
            file.damaged(QCoreApplication::translate("MachineStore", "its game in flight makes no sense"));
        }
        file.endGroup();
    }
    if (file.hasGroup(QStringLiteral("gamble"))) {
        file.beginGroup(QStringLiteral("gamble"));
        const qint64 amount = whole(file, QStringLiteral("Amount"));
        const qint64 guesses = whole(file, QStringLiteral("Guesses"));
        if (amount < 0 || guesses < 0 || guesses > 5)
            file.damaged(QCoreApplication::translate("MachineStore", "its double-up in flight makes no sense"));
        s.gamble =
            GambleInFlight {qint32(std::clamp<qint64>(amount, 0, Int32Max)), qint32(std::clamp<qint64>(guesses, 0, 5))};
        file.endGroup();
    }
    if (file.hasGroup(QStringLiteral("books"))) {
        file.beginGroup(QStringLiteral("books"));
        MeterTotals m;
        m.in = whole(file, QStringLiteral("CredIn"));
        m.out = whole(file, QStringLiteral("CredOut"));
        m.played = whole(file, QStringLiteral("CredPlayed"));
        m.won = whole(file, QStringLiteral("CredWon"));
        m.games = whole(file, QStringLiteral("GamesPlayed"));
        m.stake = whole(file, QStringLiteral("Stake"));
        bool present = false;
        const qint64 held = whole(file, QStringLiteral("Held"), &present);
        if (present)
            m.held = held;
        for (const char *key : {"CredIn", "CredOut", "CredPlayed", "CredWon", "GamesPlayed"}) {
            if (!file.value(QLatin1String(key)))
                file.damaged(
                    QCoreApplication::translate("MachineStore", "its books have no %1").arg(QLatin1String(key)));
        }
        s.meters = m;
        file.endGroup();
    }
    // A damaged size can be any number; a negative one holds nothing.
    file.beginGroup(QStringLiteral("history"));
    const qint64 count = std::clamp<qint64>(whole(file, QStringLiteral("size")), 0, 1'000'000);
    for (qint64 i = std::max<qint64>(0, count - HistorySize); i < count; ++i) {
        if (const auto record = readRecord(file, QString::number(i + 1) + u'/'))
            s.history << *record;
    }
    file.endGroup();
    // Since the fourth format the check value covers every byte; the two before it covered the
    // money's figures alone, and the first had none.
    s.sealed = s.format >= 4 ? fitsTextSeal(bytes) : (!check.isEmpty() && check == moneySeal(s));
    s.play = readPlay(file, stored.fileName(), s.format);
    // The session's points are kept apart from the money since the current format.
    if (s.format == Format)
        loadPlot(s.play, s.plotDamage);
    else
        m_plot.reset();
    if (s.format >= 2 && !check.isEmpty() && !s.sealed)
        file.damaged(QCoreApplication::translate("MachineStore", "it does not fit its check value"));
    if (!file.damage().isEmpty())
        return damaged(file.damage());
    return s;
}
