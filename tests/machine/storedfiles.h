// SPDX-License-Identifier: MIT
// A game session on real stored files, driven by hand: scripted reel stops, a stepped clock.
#pragma once

#include "support/scriptedstops.h"
#include "support/sessionclock.h"

#include "machine/creditmeters.h"
#include "machine/gameclock.h"
#include "machine/gamesession.h"
#include "machine/machinestore.h"
#include "machine/settingsstore.h"
#include "rules/randomsource.h"

#include <QFile>
#include <QStringList>
#include <QTest>

using Outcome::Line1Pays2;
using Outcome::NoWin;

struct Machine
{
    ScriptedRandom random {{}, 0.5};
    ManualClock clock;
    SettingsStore store;
    GameSession session {{random, clock}};
    QList<GameSession::Sound> sounds; // asked for, in order
    QStringList notices;
    QStringList storeFailures;

    explicit Machine(bool start = true)
    {
        QObject::connect(&session, &GameSession::notice, &session, [this](const QString &t) { notices << t; });
        QObject::connect(&session, &GameSession::storeFailed, &session,
                         [this](const QString &t) { storeFailures << t; });
        QObject::connect(&session, &GameSession::soundDue, &session, [this](GameSession::Sound s) { sounds << s; });
        if (start)
            session.start();
    }

    const MachineState &m() const { return session.machine(); }
    // A meter as the meter files hold it, read strictly (0 for a file that cannot be believed).
    qint64 meter(const QString &key) const
    {
        using namespace StoredSettings;
        const MeterFigures m = MeterFiles::read().totals;
        return key == CredIn       ? m.in
               : key == CredOut    ? m.out
               : key == CredPlayed ? m.played
               : key == CredWon    ? m.won
                                   : m.games;
    }
    // in - out - played + won, from the meter files
    qint64 books() const
    {
        using namespace StoredSettings;
        return meter(CredIn) - meter(CredOut) - meter(CredPlayed) + meter(CredWon);
    }
    // The meter files say what the books in Machine.ini say.
    bool metersFollowBooks()
    {
        using namespace StoredSettings;
        const MeterTotals &b = session.accounts().books();
        return meter(CredIn) == b.in && meter(CredOut) == b.out && meter(CredPlayed) == b.played
               && meter(CredWon) == b.won && meter(GamesPlayed) == b.games;
    }

    // The next game's reels stop with these stops in the top row.
    void script(const Tops &tops) { ScriptedStops::script(random, tops); }
    bool start(const Tops &tops, int bet = 1)
    {
        script(tops);
        return session.chooseBet(bet) && session.playGame();
    }
    // Lets a game in flight, its pause and its count-up end.
    void finish()
    {
        SessionClock::spin(session, clock);
        SessionClock::endPause(session, clock);
        SessionClock::countUp(session, clock);
    }
    void play(const Tops &tops, int bet = 1)
    {
        QVERIFY(start(tops, bet));
        finish();
    }
};

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets key=value in [section] of an INI file by hand, as a person with an editor would.
inline void editIni(const QString &path, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
    QString current;
    bool done = false;
    for (QString &line : lines) {
        if (line.startsWith(u'['))
            current = line.mid(1, line.indexOf(u']') - 1);
        else if (current == section && line.startsWith(key + u'=')) {
            line = key + u'=' + value;
            done = true;
        }
    }
    QVERIFY2(done, qPrintable(QStringLiteral("no %1 in [%2] of %3").arg(key, section, path)));
    writeFile(path, lines.join(u'\n').toUtf8());
}
