// SPDX-License-Identifier: MIT
#include "machine/store/inicodec.h"

#include <QCoreApplication>

#include <cctype>

namespace {
// A value is written as it is unless reading it back would change it; then it is quoted,
// with backslash escapes for the quote, the backslash and every control character.
QByteArray escaped(const QString &value)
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

QString unescaped(const QByteArray &raw)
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
        const bool hex =
            next == 'x' && i + 2 < raw.size() && std::isxdigit(uchar(raw[i + 1])) && std::isxdigit(uchar(raw[i + 2]));
        if (hex) {
            out += char(raw.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += next;
        }
    }
    return QString::fromUtf8(out);
}
} // namespace

void IniText::set(const QString &key, const QString &value)
{
    const QString name = m_group + key;
    if (!m_values.contains(name))
        m_order << name;
    m_values[name] = value;
}

std::optional<QString> IniText::value(const QString &key) const
{
    const auto found = m_values.constFind(m_group + key);
    return found == m_values.cend() ? std::nullopt : std::optional<QString>(*found);
}

QByteArray IniText::text() const
{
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

IniText IniText::parse(const QByteArray &bytes)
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
        const QString name = group + u'/' + key;
        // Two values for one key: whichever a reader took, the other was put there by hand.
        if (ini.m_values.contains(name))
            ini.damaged(QCoreApplication::translate("MachineStore", "it has %1 twice").arg(key));
        ini.m_values[name] = unescaped(line.mid(eq + 1).trimmed());
    }
    return ini;
}

qint64 IniText::whole(const QString &key, bool *present) const
{
    const std::optional<QString> stored = value(key);
    if (present)
        *present = stored.has_value();
    if (!stored)
        return 0;
    const std::optional<qint64> n = StoredNumber::whole(*stored);
    if (!n) {
        damaged(StoredNumber::notWhole(key, *stored));
        return 0;
    }
    return *n;
}

QList<qint64> IniText::numbers(const QString &key) const
{
    QList<qint64> out;
    const QString text = value(key).value_or(QString());
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<qint64> n = StoredNumber::whole(part);
        if (!n) {
            damaged(StoredNumber::notWhole(key, text));
            return {};
        }
        out << *n;
    }
    return out;
}

namespace StoredNumber {
std::optional<qint64> whole(const QString &text)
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
} // namespace StoredNumber
