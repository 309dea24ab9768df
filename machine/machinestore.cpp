// SPDX-License-Identifier: MIT
#include "machine/machinestore.h"

#include "machine/logging.h"
#include "machine/store/inicodec.h"
#include "machine/store/storedrecords.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();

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

} // namespace

QString MachineStore::moneySeal(const MachineSnapshot &s)
{
    QStringList figures {QString::number(s.gameType), QString::number(s.balance), QString::number(s.uncollectedWin),
                         QString::number(s.offer)};
    if (s.game)
        figures << QStringLiteral("game") << QString::number(s.game->lines) << QString::number(s.game->bet)
                << StoredNumber::joined(s.game->stops);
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

bool MachineStore::saveMeters(const MeterTotals &books)
{
    const bool stored = m_meters.write(books);
    m_error = m_meters.error();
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
        file.set(QStringLiteral("Stops"), StoredNumber::joined(s.game->stops));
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
        file.set(QStringLiteral("Change"), s.meters->change);
        if (const std::optional<MeterFigures> &b = s.meters->before)
            file.set(QStringLiteral("Before"),
                     StoredNumber::joined(std::array<qint64, 5> {b->in, b->out, b->played, b->won, b->games}));
        file.endGroup();
    }
    StoredRecords::writePlay(file, s.play);
    const qsizetype first = std::max<qsizetype>(0, s.history.size() - HistorySize);
    file.beginGroup(QStringLiteral("history"));
    for (qsizetype i = first; i < s.history.size(); ++i)
        StoredRecords::writeRecord(file, QString::number(i - first + 1) + u'/', s.history[i]);
    file.set(QStringLiteral("size"), s.history.size() - first);
    file.endGroup();

    makeFolder();
    const QString path = filePath();
    bool renamed = false;
    // Machine.ini is never left to a power cut's mercy.
    m_error = StoreFile::replace(path, sealedText(file.text()), renamed, std::min(sync, Sync::File));
    if (!m_error.isEmpty())
        qCWarning(lcSettings) << "Could not store the machine's state in" << path << "because" << m_error
                              << (renamed ? "after the file was replaced" : "");
    return renamed;
}

MachineSnapshot MachineStore::load()
{
    const QString path = filePath();
    MachineSnapshot s;
    const StoreFile::Reading read = StoreFile::read(path, MaxFileSize);
    using Kind = StoreFile::Reading::Kind;
    if (read.kind == Kind::Missing)
        return s; // nothing stored yet
    if (read.kind == Kind::Unreadable) {
        // The disk or the system failed just now: that says nothing of what the file holds.
        qCWarning(lcSettings) << path << "could not be read:" << read.error;
        s.format = -1;
        s.unreadable = read.error;
        return s;
    }
    const auto damaged = [&](const QString &why) {
        qCWarning(lcSettings) << path << "is damaged:" << why;
        s.damage = why;
        return s;
    };
    s.format = -1;
    // A file this large is no file the game wrote: it is not read at all.
    if (read.kind == Kind::TooLarge)
        return damaged(QCoreApplication::translate("MachineStore", "it is larger than 1 MB"));
    if (read.kind == Kind::NotAFile)
        return damaged(
            QCoreApplication::translate("MachineStore", "it is not a file of the game's own: %1").arg(read.error));
    const QByteArray &bytes = read.bytes;
    IniText file = IniText::parse(bytes);

    // Which format wrote it: a Format figure since there is one; before it, the check value
    // came in the second format and the player's figures in the third.
    const bool hasFormat = file.value(QStringLiteral("machine/Format")).has_value();
    const bool hasCheck = file.value(QStringLiteral("machine/Check")).has_value();
    if (hasFormat) {
        const std::optional<qint64> format = StoredNumber::whole(*file.value(QStringLiteral("machine/Format")));
        if (format && *format > Format) {
            s.format = int(std::min<qint64>(*format, 1'000'000));
            qCWarning(lcSettings) << path << "was written in format" << *format << ", newer than" << Format;
            return s;
        }
        if (!format || *format < 4)
            return damaged(
                StoredNumber::notWhole(QStringLiteral("Format"), *file.value(QStringLiteral("machine/Format"))));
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
    s.gameType = file.whole(QStringLiteral("GameType")) == -1 ? -1 : 0;
    s.balance = std::clamp(file.whole(QStringLiteral("Balance")), Int32Min, Int32Max);
    s.uncollectedWin = std::clamp<qint64>(file.whole(QStringLiteral("UncollectedWin")), 0, HeldTop);
    s.offer = qint32(std::clamp<qint64>(file.whole(QStringLiteral("Offer")), 0, Int32Max));
    for (const char *key : {"GameType", "Balance", "UncollectedWin"}) {
        if (!file.value(QLatin1String(key)))
            file.damaged(QCoreApplication::translate("MachineStore", "it has no %1").arg(QLatin1String(key)));
    }
    const QString check = file.value(QStringLiteral("Check")).value_or(QString());
    file.endGroup();
    if (file.hasGroup(QStringLiteral("game"))) {
        file.beginGroup(QStringLiteral("game"));
        GameInFlight g;
        const qint64 lines = file.whole(QStringLiteral("Lines"));
        const qint64 bet = file.whole(QStringLiteral("Bet"));
        const auto stops = StoredRecords::stopsFrom(file.numbers(QStringLiteral("Stops")));
        if (StoredRecords::isLineChoice(lines) && StoredRecords::isBetChoice(bet) && stops) {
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
        const qint64 amount = file.whole(QStringLiteral("Amount"));
        const qint64 guesses = file.whole(QStringLiteral("Guesses"));
        if (amount < 0 || guesses < 0 || guesses > 5)
            file.damaged(QCoreApplication::translate("MachineStore", "its double-up in flight makes no sense"));
        s.gamble =
            GambleInFlight {qint32(std::clamp<qint64>(amount, 0, Int32Max)), qint32(std::clamp<qint64>(guesses, 0, 5))};
        file.endGroup();
    }
    if (file.hasGroup(QStringLiteral("books"))) {
        file.beginGroup(QStringLiteral("books"));
        MeterTotals m;
        m.in = file.whole(QStringLiteral("CredIn"));
        m.out = file.whole(QStringLiteral("CredOut"));
        m.played = file.whole(QStringLiteral("CredPlayed"));
        m.won = file.whole(QStringLiteral("CredWon"));
        m.games = file.whole(QStringLiteral("GamesPlayed"));
        m.stake = file.whole(QStringLiteral("Stake"));
        bool present = false;
        const qint64 held = file.whole(QStringLiteral("Held"), &present);
        if (present)
            m.held = held;
        QStringList required {QStringLiteral("CredIn"), QStringLiteral("CredOut"), QStringLiteral("CredPlayed"),
                              QStringLiteral("CredWon"), QStringLiteral("GamesPlayed")};
        if (s.format >= FirstWithSealedMeters) {
            required << QStringLiteral("Change");
            m.change = file.whole(QStringLiteral("Change"));
            const QList<qint64> before = file.numbers(QStringLiteral("Before"));
            if (before.size() == 5)
                m.before = MeterFigures {before[0], before[1], before[2], before[3], before[4]};
            else if (file.value(QStringLiteral("Before")))
                file.damaged(StoredNumber::notWhole(QStringLiteral("Before"), *file.value(QStringLiteral("Before"))));
        }
        for (const QString &key : std::as_const(required)) {
            if (!file.value(key))
                file.damaged(QCoreApplication::translate("MachineStore", "its books have no %1").arg(key));
        }
        // The meters only ever grow from nothing.
        for (const qint64 figure : {m.in, m.out, m.played, m.won, m.games, m.change}) {
            if (figure < 0)
                file.damaged(QCoreApplication::translate("MachineStore", "its books hold a figure below 0"));
        }
        s.meters = m;
        file.endGroup();
    }
    // A damaged size can be any number; a negative one holds nothing.
    file.beginGroup(QStringLiteral("history"));
    const qint64 count = std::clamp<qint64>(file.whole(QStringLiteral("size")), 0, 1'000'000);
    for (qint64 i = std::max<qint64>(0, count - HistorySize); i < count; ++i) {
        if (const auto record = StoredRecords::readRecord(file, QString::number(i + 1) + u'/'))
            s.history << *record;
    }
    file.endGroup();
    // Since the fourth format the check value covers every byte; the two before it covered the
    // money's figures alone, and the first had none.
    s.sealed = s.format >= 4 ? fitsTextSeal(bytes) : (!check.isEmpty() && check == moneySeal(s));
    s.play = StoredRecords::readPlay(file, path, s.format >= 5);
    // The session's points are kept apart from the money since the current format.
    if (s.format >= 5)
        m_plot.load(s.play, s.plotDamage);
    else
        m_plot.forget();
    if (s.format >= 2 && !check.isEmpty() && !s.sealed)
        file.damaged(QCoreApplication::translate("MachineStore", "it does not fit its check value"));
    if (!file.damage().isEmpty())
        return damaged(file.damage());
    return s;
}
