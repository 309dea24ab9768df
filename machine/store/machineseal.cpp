// SPDX-License-Identifier: MIT
#include "machine/store/machineseal.h"

#include "machine/store/storedtable.h"

#include <QCryptographicHash>

namespace MachineSeal {
namespace {
const QByteArray Head = "[machine]\n";
const QByteArray CheckLine = "Check=";

// The check value of a file's text: every byte of it counts.
QByteArray textSeal(const QByteArray &body)
{
    return QCryptographicHash::hash("farrowind machine file\n" + body, QCryptographicHash::Sha256).toHex().left(32);
}
} // namespace

QByteArray sealed(const QByteArray &text)
{
    return Head + CheckLine + textSeal(text) + '\n' + text.mid(Head.size());
}

bool fits(const QByteArray &bytes)
{
    const QByteArray head = Head + CheckLine;
    const qsizetype end = bytes.indexOf('\n', head.size());
    if (!bytes.startsWith(head) || end < 0)
        return false;
    return bytes.mid(head.size(), end - head.size()) == textSeal(Head + bytes.mid(end + 1));
}

QString ofMoney(const MachineSnapshot &snapshot)
{
    const QByteArray text = "farrowind machine " + StoredTable::moneyFigures(snapshot).join(u' ').toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16));
}
} // namespace MachineSeal
