// SPDX-License-Identifier: MIT
#include "machine/store/meterfiles.h"

#include "machine/gamesplayedcounter.h"
#include "machine/logging.h"
#include "machine/settingsstore.h"
#include "machine/store/inicodec.h"
#include "machine/store/storedpaths.h"
#include "machine/store/storefile.h"
#include "rules/captionnumber.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>

namespace {
using State = MeterFile::State;

const QByteArray CheckKey = "Check=";

QByteArray seal(const QByteArray &body)
{
    return QCryptographicHash::hash("farrowind meters\n" + body, QCryptographicHash::Sha256).toHex().left(32);
}

// The figures of one file: its section and keys, and where each goes.
struct FileKey
{
    const QString *key;
    qint64 MeterFigures::*figure;
};

MeterFile readOne(const QString &path, const QString &section, std::initializer_list<FileKey> keys, MeterFigures &into)
{
    MeterFile f;
    f.path = path;
    const StoreFile::Reading read = StoreFile::read(path, StoreLimits::MaxFileSize);
    using Kind = StoreFile::Reading::Kind;
    const QString name = QFileInfo(path).fileName();
    const auto damaged = [&](const QString &why) {
        f.state = State::Damaged;
        f.damage = QStringLiteral("%1: %2").arg(name, why);
        return f;
    };
    switch (read.kind) {
    case Kind::Missing: return f;
    case Kind::Unreadable:
        f.state = State::Unreadable;
        f.damage = QStringLiteral("%1: %2").arg(name, read.error);
        return f;
    case Kind::TooLarge: return damaged(QCoreApplication::translate("MachineStore", "it is larger than 1 MB"));
    case Kind::NotAFile: return damaged(read.error);
    case Kind::Read: break;
    }
    const IniText ini = IniText::parse(read.bytes);
    if (!ini.damage().isEmpty())
        return damaged(ini.damage());
    for (const QString &group : ini.groups()) {
        if (group != section)
            return damaged(
                QCoreApplication::translate("MachineStore", "it has a section it never writes: [%1]").arg(group));
    }
    const std::optional<QString> check = ini.value(section + QStringLiteral("/Check"));
    const std::optional<QString> change = ini.value(section + QStringLiteral("/Change"));
    if (check.has_value() != change.has_value())
        return damaged(check ? QCoreApplication::translate("MachineStore", "it has no Change")
                             : QCoreApplication::translate("MachineStore", "it has no check value"));
    if (check) {
        // The check value is the last line and covers every byte before it.
        const qsizetype at = read.bytes.lastIndexOf('\n' + CheckKey);
        if (at < 0 || read.bytes.mid(at + 1) != CheckKey + seal(read.bytes.left(at + 1)) + '\n')
            return damaged(QCoreApplication::translate("MachineStore", "it does not fit its check value"));
        const std::optional<qint64> n = StoredNumber::whole(*change);
        if (!n || *n < 0)
            return damaged(StoredNumber::notWhole(QStringLiteral("Change"), *change));
        f.change = *n;
    }
    MeterFigures figures;
    for (const FileKey &k : keys) {
        const std::optional<QString> text = ini.value(section + u'/' + *k.key);
        if (!text)
            return damaged(QCoreApplication::translate("MachineStore", "it has no %1").arg(*k.key));
        const std::optional<qint64> n = StoredNumber::whole(*text);
        if (!n || *n < 0)
            return damaged(StoredNumber::notWhole(*k.key, *text));
        figures.*k.figure = *n;
    }
    for (const FileKey &k : keys)
        into.*k.figure = figures.*k.figure;
    f.state = check ? State::Sealed : State::Unsealed;
    return f;
}

QByteArray sealedText(const QString &section, const QList<std::pair<QString, QString>> &values, qint64 change)
{
    IniText file;
    file.beginGroup(section);
    for (const auto &[key, text] : values)
        file.set(key, text);
    file.set(QStringLiteral("Change"), change);
    const QByteArray body = file.text();
    return body + CheckKey + seal(body) + '\n';
}
} // namespace

QString MeterReading::damage() const
{
    for (const MeterFile *f : {&credits, &games}) {
        if (f->state == State::Damaged)
            return f->damage;
    }
    return {};
}

QString MeterReading::unreadable() const
{
    for (const MeterFile *f : {&credits, &games}) {
        if (f->state == State::Unreadable)
            return f->damage;
    }
    return {};
}

QStringList MeterReading::damaged() const
{
    QStringList paths;
    for (const MeterFile *f : {&credits, &games}) {
        if (f->state == State::Damaged)
            paths << f->path;
    }
    return paths;
}

QString MeterFiles::creditsPath()
{
    return StoredPaths::iniFile(StoredSettings::MetersApplication);
}

QString MeterFiles::gamesPath()
{
    return StoredPaths::iniFile(StoredSettings::GamesApplication);
}

MeterReading MeterFiles::read()
{
    using namespace StoredSettings;
    MeterReading r;
    r.credits = readOne(creditsPath(), MetersSection,
                        {{&CredIn, &MeterFigures::in},
                         {&CredOut, &MeterFigures::out},
                         {&CredPlayed, &MeterFigures::played},
                         {&CredWon, &MeterFigures::won}},
                        r.totals);
    r.games = readOne(gamesPath(), GamesSection, {{&GamesPlayed, &MeterFigures::games}}, r.totals);
    return r;
}

bool MeterFiles::write(const MeterTotals &books)
{
    using namespace StoredSettings;
    m_error.clear();
    const auto replace = [this](const QString &path, const QByteArray &text) {
        bool renamed = false;
        const QString error = StoreFile::replace(path, text, renamed, StoreFile::Sync::None);
        if (!error.isEmpty()) {
            qCWarning(lcSettings) << "Could not store the meters in" << path << "because" << error;
            m_error = error;
        }
        return error.isEmpty();
    };
    bool stored = true;
    // The game is counted before its stake is recorded, as it always was: a kill in between
    // leaves a game counted with its stake still to come, never a stake without its game.
    if (!m_held || m_held->games != books.games)
        stored =
            replace(gamesPath(), sealedText(GamesSection, {{GamesPlayed, GamesPlayedCounter::storedText(books.games)}},
                                            books.change));
    const bool credits = !m_held || m_held->in != books.in || m_held->out != books.out || m_held->played != books.played
                         || m_held->won != books.won;
    if (credits && stored)
        stored = replace(creditsPath(), sealedText(MetersSection,
                                                   {{CredIn, CaptionNumber::text(books.in)},
                                                    {CredOut, CaptionNumber::text(books.out)},
                                                    {CredPlayed, CaptionNumber::text(books.played)},
                                                    {CredWon, CaptionNumber::text(books.won)}},
                                                   books.change));
    if (stored)
        m_held = books.figures();
    else
        m_held.reset();
    return stored;
}
