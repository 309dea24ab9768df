// SPDX-License-Identifier: MIT
// Reads the game's two meter files strictly, for the soak, and the balance and uncollected win
// from the machine's file: prints them on one line, or says what is wrong and exits 1.
//
//     farrowind-soak-ini CONFIG_DIR   ->   CredIn CredOut CredPlayed CredWon GamesPlayed Balance UncollectedWin
//
// A file that does not exist yet reads as zeros. Deliberately independent of the game's own
// store, so a fault there cannot hide itself.
#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <cstdio>

namespace {
struct Expected
{
    const char *file;
    const char *section;
    QStringList keys;
    // GamesPlayed is stored with a leading blank, which the INI writer puts in quotes.
    bool quotedBlank;
};

bool fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return false;
}

// Every line is the one section header or "key=whole number", each key exactly once, the
// change the file was written at among them; the last line is the check value of every byte
// before it.
bool readStrict(const QString &dir, const Expected &expected, QList<qint64> &values)
{
    Expected e = expected;
    e.keys << QStringLiteral("Change");
    const QString path = dir + QStringLiteral("/farrowind/") + QLatin1String(e.file);
    values = QList<qint64>(e.keys.size(), 0);
    if (!QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path + QStringLiteral(": cannot open"));
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return fail(path + QStringLiteral(": empty"));
    if (!bytes.endsWith('\n'))
        return fail(path + QStringLiteral(": last line cut off"));
    const qsizetype checkAt = bytes.lastIndexOf("\nCheck=");
    const QByteArray body = bytes.left(checkAt + 1);
    const QByteArray check =
        QCryptographicHash::hash("farrowind meters\n" + body, QCryptographicHash::Sha256).toHex().left(32);
    if (checkAt < 0 || bytes.mid(checkAt + 1) != "Check=" + check + '\n')
        return fail(path + QStringLiteral(": no check value of its text at its end"));

    const QRegularExpression number(e.quotedBlank ? QStringLiteral("^\" ?(-?\\d+)\"$|^(-?\\d+)$")
                                                  : QStringLiteral("^(-?\\d+)$"));
    QList<bool> seen(e.keys.size(), false);
    bool inSection = false;
    const QList<QByteArray> lines = body.split('\n');
    for (int n = 0; n + 1 < lines.size(); ++n) {
        const QString line = QString::fromUtf8(lines[n]);
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(n + 1);
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            if (line != QStringLiteral("[%1]").arg(QLatin1String(e.section)) || inSection)
                return fail(where + QStringLiteral("unexpected section ") + line);
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0)
            return fail(where + QStringLiteral("not a key line: ") + line);
        const qsizetype k = e.keys.indexOf(line.left(eq));
        if (k < 0 || seen[k])
            return fail(where + QStringLiteral("unknown or repeated key: ") + line);
        const auto m = number.match(line.mid(eq + 1));
        bool ok = false;
        values[k] = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLongLong(&ok);
        if (!m.hasMatch() || !ok)
            return fail(where + QStringLiteral("not a whole number: ") + line);
        seen[k] = true;
    }
    for (qsizetype k = 0; k < e.keys.size(); ++k) {
        if (!seen[k])
            return fail(path + QStringLiteral(": no ") + e.keys[k]);
    }
    // The same file through the INI reader the game uses.
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return fail(path + QStringLiteral(": the INI reader reports an error"));
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONFIG_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const Expected meters {
        "Ostravel.ini",
        "meters",
        {QStringLiteral("CredIn"), QStringLiteral("CredOut"), QStringLiteral("CredPlayed"), QStringLiteral("CredWon")},
        false};
    const Expected games {"Games.ini", "Farrowind", {QStringLiteral("GamesPlayed")}, true};
    QList<qint64> m, g;
    if (!readStrict(dir, meters, m) || !readStrict(dir, games, g))
        return 1;
    qlonglong balance = 0, uncollected = 0;
    const QString machinePath = dir + QStringLiteral("/farrowind/Machine.ini");
    if (QFile::exists(machinePath)) {
        QSettings machine(machinePath, QSettings::IniFormat);
        if (machine.status() != QSettings::NoError) {
            fail(machinePath + QStringLiteral(": the INI reader reports an error"));
            return 1;
        }
        bool ok = false, ok2 = false;
        balance = machine.value(QStringLiteral("machine/Balance"), 0).toLongLong(&ok);
        uncollected = machine.value(QStringLiteral("machine/UncollectedWin"), 0).toLongLong(&ok2);
        if (!ok || !ok2) {
            fail(machinePath + QStringLiteral(": the balance or the uncollected win is not a whole number"));
            return 1;
        }
    }
    std::printf("%lld %lld %lld %lld %lld %lld %lld\n", qlonglong(m[0]), qlonglong(m[1]), qlonglong(m[2]),
                qlonglong(m[3]), qlonglong(g[0]), balance, uncollected);
    return 0;
}
