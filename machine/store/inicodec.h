// SPDX-License-Identifier: MIT
// The one reader and writer of the game's INI files: sections of keys and texts in the form
// QSettings reads and writes, read strictly, so that anything the game never writes (a line
// that is not a setting, a key given twice, a number that is not whole) is found as damage.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class IniText
{
public:
    void set(const QString &key, const QString &value);
    void set(const QString &key, qint64 value) { set(key, QString::number(value)); }
    void beginGroup(const QString &group) { m_group = group + u'/'; }
    void endGroup() { m_group.clear(); }
    std::optional<QString> value(const QString &key) const;
    bool hasGroup(const QString &group) const { return m_groups.contains(group); }
    QStringList groups() const { return QStringList(m_groups.cbegin(), m_groups.cend()); }

    // The first thing found that the game never writes; empty while none is.
    QString damage() const { return m_damage; }
    void damaged(const QString &why) const
    {
        if (m_damage.isEmpty())
            m_damage = why;
    }

    // Sections in the order first used, keys in the order set.
    QByteArray text() const;
    static IniText parse(const QByteArray &bytes);

    // A stored whole number. Text that is not one makes the file damaged (and counts as 0 only
    // so the figures read so far stay within their limits); present says whether the key is.
    qint64 whole(const QString &key, bool *present = nullptr) const;
    // Whole numbers separated by blanks; empty (and the file damaged) when any is not one.
    QList<qint64> numbers(const QString &key) const;

private:
    QHash<QString, QString> m_values;
    QStringList m_order;
    QSet<QString> m_groups;
    QString m_group;
    mutable QString m_damage;
};

namespace StoredNumber {
// A whole number as the game writes one: digits, a minus sign before them at most, blanks
// around them at most. Anything else, a number's leading digits included, is none.
std::optional<qint64> whole(const QString &text);
// Why a stored text is not a whole number, for the player and the log.
QString notWhole(const QString &key, const QString &text);
// Whole numbers joined by blanks, as the game stores a list of them.
template<typename List> QString joined(const List &values)
{
    QStringList parts;
    for (const auto v : values)
        parts << QString::number(v);
    return parts.join(u' ');
}
} // namespace StoredNumber
