// SPDX-License-Identifier: MIT
// The store under disk faults: each action that moves money runs with one system call made
// to fail (strace's fault injection, EIO or ENOSPC) at every call number of it that touches
// the stored files, and a start afterwards must find the books whole, the two witnesses in
// step, nothing marked damaged, and exactly what the action showed if it showed anything.
//
//   tst_storefaults drive <action>     runs every fault for the action (what ctest runs)
//   tst_storefaults prepare <action>   brings a folder to where the action starts
//   tst_storefaults act <action>       does the action, printing what it showed
//   tst_storefaults check <action>     starts again and checks the books
#include "storedfiles.h"

#include "support/configfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {
const QStringList Actions {QStringLiteral("add"),         QStringLiteral("takeout"),
                           QStringLiteral("typeswitch"),  QStringLiteral("startcollect"),
                           QStringLiteral("gameend"),     QStringLiteral("guess"),
                           QStringLiteral("takewin"),     QStringLiteral("resumegamble"),
                           QStringLiteral("meterbehind"), QStringLiteral("damagedmachine")};
const QStringList Calls {QStringLiteral("openat"), QStringLiteral("read"),      QStringLiteral("write"),
                         QStringLiteral("fsync"),  QStringLiteral("fdatasync"), QStringLiteral("rename"),
                         QStringLiteral("unlink")};

// What the player holds as the session shows it: the balance, the uncollected win with what
// is at stake in a double-up (a start settles that as taken), and whether a game is in flight.
QString shown(const Machine &m)
{
    return QStringLiteral("%1 %2 %3")
        .arg(m.m().balance())
        .arg(m.m().uncollectedWin() + (m.m().gambling() ? m.m().amountInGamble() : 0))
        .arg(m.session.phase() == GameSession::Phase::Spinning ? 1 : 0);
}

// A step of the preparation that cannot fail without a fault: the run ends if it does.
void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "could not %s\n", what);
        std::exit(3);
    }
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void upToAWin(Machine &m)
{
    require(m.session.addCredits(1000), "add credits");
    require(m.start(Line1Pays2, 5), "start a game");
    m.finish();
}

int prepare(const QString &action)
{
    Machine m;
    if (action == QLatin1String("add") || action == QLatin1String("typeswitch")) {
        require(m.session.addCredits(1000), "add credits");
    } else if (action == QLatin1String("gameend")) {
        require(m.session.addCredits(1000), "add credits");
        require(m.start(Line1Pays2, 5), "start a game");
        say(QStringLiteral("held ") + shown(m));
        std::fflush(nullptr);
        ::_exit(0); // killed with the game in flight
    } else if (action == QLatin1String("resumegamble")) {
        upToAWin(m);
        require(m.session.beginDoubleUp(), "begin the double-up");
        require(m.session.guessColour(CardGamble::Red), "guess");
        say(QStringLiteral("held ") + shown(m));
        std::fflush(nullptr);
        ::_exit(0); // killed in the double-up
    } else if (action == QLatin1String("meterbehind")) {
        require(m.session.addCredits(1000), "add credits");
        const QByteArray behind = readFile(MeterFiles::creditsPath());
        require(m.session.addCredits(200), "add credits");
        writeFile(MeterFiles::creditsPath(), behind); // a kill between the two writes
    } else if (action == QLatin1String("damagedmachine")) {
        upToAWin(m);
        QByteArray text = readFile(MachineStore::filePath());
        writeFile(MachineStore::filePath(), text.replace("Balance=", "Balance=x"));
        say(QStringLiteral("held 995 0 0")); // the meters' balance; the win is not vouched for
        return 0;
    } else {
        upToAWin(m);
    }
    say(QStringLiteral("held ") + shown(m));
    return 0;
}

int act(const QString &action)
{
    Machine m;
    // What the start took up is shown; a start that could not read or store takes up nothing.
    const bool adopted = !m.session.accounts().recoveryPending() && !m.session.storedFilesUntrusted();
    if (!adopted)
        return 0;
    say(QStringLiteral("shown ") + shown(m));
    bool done = false;
    if (action == QLatin1String("add"))
        done = m.session.addCredits(100);
    else if (action == QLatin1String("takeout"))
        done = m.session.takeOutCredits();
    else if (action == QLatin1String("typeswitch"))
        done = m.session.setGameType(GameRules::GameTypePercent);
    else if (action == QLatin1String("startcollect"))
        done = m.start(NoWin, 1);
    else if (action == QLatin1String("gameend")) {
        SessionClock::spin(m.session, m.clock);
        SessionClock::endPause(m.session, m.clock);
        done = m.session.phase() != GameSession::Phase::EndPause;
    } else if (action == QLatin1String("guess") || action == QLatin1String("takewin")) {
        done = m.session.beginDoubleUp();
        if (done)
            say(QStringLiteral("shown ") + shown(m));
        done = done && m.session.guessColour(CardGamble::Red);
        if (action == QLatin1String("takewin") && done) {
            say(QStringLiteral("shown ") + shown(m));
            SessionClock::revealCard(m.session, m.clock);
            done = m.session.takeWin();
        }
    } else {
        done = adopted; // the start's own recovery is the action
    }
    if (done)
        say(QStringLiteral("shown ") + shown(m));
    return 0;
}

// Starts again with no fault, as the player would, and checks what was stored.
int check(const QString &action)
{
    Machine m;
    QStringList faults;
    const QString held = shown(m);
    if (!m.session.canMoveMoney())
        faults << QStringLiteral("play is stopped: ") + m.session.storeProblem();
    for (const QString &notice : std::as_const(m.notices)) {
        // Damage found is told once: again here only if the start that found it stored nothing.
        if (notice.contains(QStringLiteral("damaged")) && action != QLatin1String("damagedmachine"))
            faults << QStringLiteral("a notice of damage: ") + notice;
    }
    // A fault of the disk is never damage: no file is kept aside as damaged for it.
    const QStringList kept = QDir(MachineStore::folder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    if (!kept.isEmpty() && action != QLatin1String("damagedmachine"))
        faults << QStringLiteral("kept as damaged: ") + kept.join(QStringLiteral(", "));
    m.finish();
    const MeterReading meters = MeterFiles::read();
    for (const MeterFile *f : {&meters.credits, &meters.games}) {
        if (f->state != MeterFile::State::Sealed && f->state != MeterFile::State::Missing)
            faults << QStringLiteral("%1 is not as the game writes it: %2").arg(f->path, f->damage);
    }
    const MeterTotals &books = m.session.accounts().books();
    if (!(meters.totals == books.figures()))
        faults << QStringLiteral("the meter files are not the books");
    if (m.m().isCredits() && books.balance() != m.m().balance())
        faults << QStringLiteral("in - out - played + won is %1, the balance %2")
                      .arg(books.balance())
                      .arg(m.m().balance());
    say(QStringLiteral("found ") + held);
    for (const QString &f : std::as_const(faults))
        say(QStringLiteral("fault ") + f);
    return 0;
}

struct Run
{
    QStringList lines;
    QString value(const QString &key, bool last = true) const
    {
        QString found;
        for (const QString &l : lines) {
            if (l.startsWith(key + u' ')) {
                found = l.mid(key.size() + 1);
                if (!last)
                    break;
            }
        }
        return found;
    }
};

Run runSelf(const QStringList &args, const QString &config, const QStringList &strace = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice()); // the log of every fault is expected
    if (strace.isEmpty())
        p.start(QCoreApplication::applicationFilePath(), args);
    else
        p.start(QStringLiteral("strace"), strace + QStringList {QCoreApplication::applicationFilePath()} + args);
    p.waitForFinished(60'000);
    Run r;
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(f.filePath(), to + u'/' + f.fileName());
}

// The numbers, among all calls of name, of those that touch the game's folder.
QList<int> callsOnTheFolder(const QString &name, const QString &prepared, const QString &action)
{
    QTemporaryDir scratch;
    copyFolder(prepared, scratch.path() + QStringLiteral("/farrowind"));
    const QString log = scratch.path() + QStringLiteral("/trace");
    runSelf({QStringLiteral("act"), action}, scratch.path(),
            {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-e"),
             QStringLiteral("trace=") + name, QStringLiteral("-o"), log});
    QFile f(log);
    QList<int> numbers;
    if (!f.open(QIODevice::ReadOnly))
        return numbers;
    int n = 0;
    const QString mine = scratch.path() + QStringLiteral("/farrowind");
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.contains(name.toLatin1() + '(') || line.contains("resumed>"))
            continue;
        ++n;
        if (line.contains(mine.toUtf8()))
            numbers << n;
    }
    return numbers;
}

int drive(const QString &action)
{
    QTemporaryDir prepared;
    const Run prep = runSelf({QStringLiteral("prepare"), action}, prepared.path());
    const QString before = prep.value(QStringLiteral("held"));
    if (before.isEmpty()) {
        say(QStringLiteral("FAIL: the folder for %1 could not be prepared").arg(action));
        return 1;
    }
    const QString folder = prepared.path() + QStringLiteral("/farrowind");
    int runs = 0, breaks = 0, faults = 0;
    for (const QString &call : Calls) {
        const QList<int> numbers = callsOnTheFolder(call, folder, action);
        for (const int n : numbers) {
            for (const char *error : {"EIO", "ENOSPC"}) {
                QTemporaryDir scratch;
                copyFolder(folder, scratch.path() + QStringLiteral("/farrowind"));
                const Run acted = runSelf({QStringLiteral("act"), action}, scratch.path(),
                                          {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                           QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                           QStringLiteral("inject=%1:error=%2:when=%3").arg(call, error).arg(n)});
                const Run checked = runSelf({QStringLiteral("check"), action}, scratch.path());
                ++runs;
                ++faults;
                const QString showed = acted.value(QStringLiteral("shown"));
                const QString expected = showed.isEmpty() ? before : showed;
                QStringList wrong;
                for (const QString &line : checked.lines) {
                    if (line.startsWith(QLatin1String("fault ")))
                        wrong << line.mid(6);
                }
                const QString found = checked.value(QStringLiteral("found"));
                // A game shown in flight is found in flight, or finished from its stops.
                if (found != expected)
                    wrong << QStringLiteral("the start found \"%1\" where \"%2\" was shown").arg(found, expected);
                if (!wrong.isEmpty()) {
                    ++breaks;
                    say(QStringLiteral("BREAK %1 %2=%3 at call %4: %5")
                            .arg(action, call, QLatin1String(error))
                            .arg(n)
                            .arg(wrong.join(QStringLiteral("; "))));
                }
            }
        }
    }
    say(QStringLiteral("%1: %2 runs, %3 faults, %4 breaks").arg(action).arg(runs).arg(faults).arg(breaks));
    if (runs == 0) {
        say(QStringLiteral("FAIL: no call of %1 touched the stored files").arg(action));
        return 1;
    }
    return breaks == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const QString action = args.value(2);
    if (!Actions.contains(action)) {
        std::fprintf(stderr, "usage: %s drive|prepare|act|check <%s>\n", argv[0], qPrintable(Actions.join(u'|')));
        return 2;
    }
    if (mode == QLatin1String("check"))
        return check(action);
    if (mode == QLatin1String("prepare"))
        return prepare(action);
    if (mode == QLatin1String("act"))
        return act(action);
    if (mode == QLatin1String("drive")) {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
            std::fprintf(stderr, "strace is not installed (Debian: strace)\n");
            return 1;
        }
        return drive(action);
    }
    return 2;
}
