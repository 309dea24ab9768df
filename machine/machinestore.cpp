// SPDX-License-Identifier: MIT
#include "machine/machinestore.h"

#include "machine/logging.h"
#include "machine/store/inicodec.h"
#include "machine/store/machineseal.h"
#include "machine/store/storedformat.h"
#include "machine/store/storedrecords.h"
#include "machine/store/storedtable.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

// Turns a snapshot of the machine into the text of Machine.ini and back. Saving writes the format,
// the table, the player's figures and the newest games, seals the text and replaces the file.
// Loading reads those parts back and checks size, format, sections and check value on the way.
// Failures are reported as text: in m_error after a write, in the snapshot's damage or unreadable
// after a read.
void MachineStore::makeFolder()
{
    if (!m_folderMade)
        QDir().mkpath(folder());
    m_folderMade = true;
}

bool MachineStore::saveMeters(const MeterTotals &books)
{
    // This replaces whatever save() left in m_error, so a caller that wants both reasons reads
    // error() between the two calls.
    const bool stored = m_meters.write(books);
    m_error = m_meters.error();
    return stored;
}

bool MachineStore::save(const MachineSnapshot &s, Sync sync)
{
    IniText file;
    file.beginGroup(QStringLiteral("machine"));
    file.set(QStringLiteral("Format"), Format);
    file.endGroup();
    StoredTable::write(file, s);
    StoredRecords::writePlay(file, s.play);
    // Only the newest games are written, renumbered from 1: with 13 in the list first is 3, and
    // indices 3 to 12 become 1/ to 10/ with a size of 10.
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
    m_error = StoreFile::replace(path, MachineSeal::sealed(file.text()), renamed, std::min(sync, Sync::File));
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
        // Here damage stays empty and unreadable is set, which lets the caller tell a failed read
        // from a file with bad contents.
        s.format = -1;
        s.unreadable = read.error;
        return s;
    }
    // Hands back s as filled so far, so the figures read before the damage was found travel with
    // it.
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

    const StoredFormat::Told told = StoredFormat::of(file);
    if (!told.damage.isEmpty())
        return damaged(told.damage);
    s.format = told.format;
    // A newer format comes back with no damage set: the format number alone tells the caller, and
    // none of the figures are filled in.
    if (s.format > Format) {
        qCWarning(lcSettings) << path << "was written in format" << s.format << ", newer than" << Format;
        return s;
    }
    const QStringList known = StoredFormat::sectionsOf(s.format);
    // From here on damage is noted in file and reading goes on; the check near the end turns it
    // into a refusal.
    for (const QString &group : file.groups()) {
        if (!known.contains(group))
            file.damaged(
                QCoreApplication::translate("MachineStore", "it has a section it never writes: [%1]").arg(group));
    }
    StoredTable::requireSections(file);
    const StoredFormat::Check kind = StoredFormat::checkOf(s.format);
    const QString check = file.value(QStringLiteral("machine/Check")).value_or(QString());
    if (kind != StoredFormat::Check::None && !file.value(QStringLiteral("machine/Check")))
        file.damaged(QCoreApplication::translate("MachineStore", "it has no check value"));
    StoredTable::read(file, s.format, s);

    // A damaged size can be any number; a negative one holds nothing.
    file.beginGroup(QStringLiteral("history"));
    const qint64 count = std::clamp<qint64>(file.whole(QStringLiteral("size")), 0, 1'000'000);
    // Entries are numbered from 1: a stored size of 12 starts i at 2 and reads 3/ to 12/. An entry
    // that yields no record is skipped, so the history can be shorter than the size says.
    for (qint64 i = std::max<qint64>(0, count - HistorySize); i < count; ++i) {
        if (const auto record = StoredRecords::readRecord(file, QString::number(i + 1) + u'/'))
            s.history << *record;
    }
    file.endGroup();
    // The money check is worked out from the snapshot, so the table must have been read into s by
    // now; the whole-text check needs only the raw bytes.
    switch (kind) {
    case StoredFormat::Check::None: break;
    case StoredFormat::Check::MoneyFigures: s.sealed = !check.isEmpty() && check == MachineSeal::ofMoney(s); break;
    case StoredFormat::Check::WholeText: s.sealed = MachineSeal::fits(bytes); break;
    }
    const bool pointsApart = StoredFormat::pointsApart(s.format);
    s.play = StoredRecords::readPlay(file, path, pointsApart);
    // The plot reports into plotDamage, apart from the file's own damage, so a bad plot alone does
    // not make the money figures unbelievable. It is given s.play, which must be read first.
    if (pointsApart)
        m_plot.load(s.play, s.plotDamage);
    else
        m_plot.forget();
    // A missing check value is an empty string here and was noted above, so it is not reported a
    // second time as a mismatch.
    if (kind != StoredFormat::Check::None && !check.isEmpty() && !s.sealed)
        file.damaged(QCoreApplication::translate("MachineStore", "it does not fit its check value"));
    if (!file.damage().isEmpty())
        return damaged(file.damage());
    return s;
}
