// SPDX-License-Identifier: MIT
#include "machine/store/plotlog.h"

#include "machine/logging.h"
#include "machine/store/inicodec.h"
#include "machine/store/storedpaths.h"
#include "machine/store/storedrecords.h"
#include "machine/store/storefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>

namespace {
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
} // namespace

QString PlotLog::path()
{
    return StoredPaths::file(QStringLiteral("Plot.log"));
}

void PlotLog::load(PlayRecord &play, QString &damage)
{
    m_plot.reset();
    const QString name = path();
    const StoreFile::Reading read = StoreFile::read(name, StoreLimits::MaxFileSize);
    using Kind = StoreFile::Reading::Kind;
    if (read.kind == Kind::Missing)
        return; // none stored yet
    const auto damaged = [&](const QString &why) {
        qCWarning(lcSettings) << name << "is damaged:" << why
                              << "- the plot starts afresh; the credits are not affected";
        damage = why;
    };
    if (read.kind == Kind::TooLarge)
        return damaged(QCoreApplication::translate("MachineStore", "it is larger than 1 MB"));
    if (read.kind == Kind::Unreadable) {
        // Not damage: the plot is written whole at the next game, and nothing is kept.
        qCWarning(lcSettings) << name << "could not be read:" << read.error << "- the plot starts afresh";
        return;
    }
    if (read.kind != Kind::Read)
        return damaged(read.error);
    QList<QByteArray> lines = read.bytes.split('\n');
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
    // A stride of 0 stands for one that does not read: no plot has it.
    const qint64 stride = head.size() == 5 ? StoredNumber::whole(QString::fromLatin1(head[4])).value_or(0) : 0;
    if (head.size() != 5 || head[0] + ' ' + head[1] + ' ' + head[2] != PlotHead || stride < 1
        || stride > PlayHistory::StrideTop || texts.size() > PlayHistory::MaxPoints)
        return damaged(QCoreApplication::translate("MachineStore", "it is not a plot of this game's"));
    QList<PlayHistory::Point> points;
    for (const QByteArray &text : std::as_const(texts)) {
        const std::optional<PlayHistory::Point> p = StoredRecords::pointFrom(QString::fromLatin1(text));
        if (!p)
            return damaged(QCoreApplication::translate("MachineStore", "it holds a point that is not one"));
        points << *p;
    }
    if (head[3] != plotSession(play.started))
        return; // another session's plot: this one has none yet
    // Points of games whose end a kill kept from Machine.ini are played again.
    const qsizetype stored = points.size();
    points.removeIf([&](const PlayHistory::Point &p) { return p.games > play.session.games; });
    play.history.restore(points, stride);
    if (points.size() == stored)
        m_plot = Plotted {play.started, stride, points, check};
}

void PlotLog::save(const PlayRecord &play)
{
    const QList<PlayHistory::Point> &points = play.history.points();
    const qint64 stride = play.history.stride();
    const QString name = path();
    QString error;
    if (m_plot && m_plot->started == play.started && m_plot->stride == stride && points.size() >= m_plot->points.size()
        && std::equal(m_plot->points.cbegin(), m_plot->points.cend(), points.cbegin())) {
        if (points.size() == m_plot->points.size())
            return;
        QByteArray check = m_plot->check;
        QByteArray added;
        for (qsizetype i = m_plot->points.size(); i < points.size(); ++i)
            added += plotLine(check, StoredRecords::pointText(points[i]).toLatin1());
        error = StoreFile::append(name, added);
        if (error.isEmpty()) {
            m_plot->points = points;
            m_plot->check = check;
            return;
        }
    }
    // Not a continuation of the file, or it cannot be added to: written whole.
    QByteArray check;
    QByteArray text = plotHead(check, play.started, stride);
    for (const PlayHistory::Point &p : points)
        text += plotLine(check, StoredRecords::pointText(p).toLatin1());
    bool renamed = false;
    const QString rewriteError = StoreFile::replace(name, text, renamed, StoreFile::Sync::File);
    if (renamed) {
        m_plot = Plotted {play.started, stride, points, check};
        return;
    }
    m_plot.reset();
    qCWarning(lcSettings) << "Could not store the plot in" << name << "because"
                          << (error.isEmpty() ? rewriteError : error) << "- the credits are not affected";
}
