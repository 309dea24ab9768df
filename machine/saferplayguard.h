// SPDX-License-Identifier: MIT
// The session's safer-play part: the player's choices, autoplay's limits, quiet small returns
// and the reality check, which falls due on the session's clock and is raised between games.
#pragma once

#include "machine/gameclock.h"
#include "machine/saferplay.h"

#include <QObject>
#include <QString>

// What the part asks of the session it belongs to.
class SaferPlayHost
{
public:
    // The session's time, and its time at the last reality check shown.
    virtual qint64 sessionElapsedMs() const = 0;
    virtual qint64 lastCheckedMs() const = 0;
    // A reality check is on show now: its time is kept with the session.
    virtual void realityChecked() = 0;
    virtual bool betweenGames() const = 0;
    virtual bool started() const = 0;
    virtual bool autoPlayOn() const = 0;
    // Autoplay stops; why is told when it is not empty.
    virtual void stopAutoPlay(const QString &why) = 0;
    // Autoplay's next game may start.
    virtual void autoPlayMayGoOn() = 0;

protected:
    ~SaferPlayHost() = default;
};

class SaferPlayGuard : public QObject
{
    Q_OBJECT
public:
    SaferPlayGuard(GameClock &clock, SaferPlayHost &host);

    // The player's choices, a hand edit put right; false when they are what they were.
    bool choose(const SaferPlaySettings &settings);
    const SaferPlaySettings &settings() const { return m_settings; }
    // Whether a win of this much at this stake goes uncelebrated: no win sound, no lines.
    bool isQuietWin(qint64 win, qint64 stake) const { return m_settings.quietSmallReturns && win > 0 && win <= stake; }

    const AutoPlayWatch &autoPlayWatch() const { return m_watch; }
    // The limits count from the moment autoplay is switched on.
    void autoPlayBegan() { m_watch.begin(); }
    // A game or a double-up of autoplay ended: a limit it reached stops autoplay, and says so.
    void gameEnded(qint64 stake, qint64 win);
    void doubleUpEnded(qint64 change);

    // The session's time at which the next reality check falls due; -1 when they are off.
    qint64 nextRealityCheckMs() const;
    // Wakes for the next check (none while one is on show or before the start).
    void arm();
    // Raises a check if one is due and the machine is between games; true if it did.
    bool raise();
    // A check is on show: no game starts and autoplay waits until it is answered.
    bool pending() const { return m_pending; }
    // Continue (true): play goes on, autoplay with it. Take a break (false): autoplay stops.
    void answer(bool goOn);

signals:
    void realityCheckDue();

private:
    void woke();
    void stop(AutoPlayWatch::Stop limit, qint64 win);

    SaferPlayHost &m_host;
    ClockWake m_wake;
    SaferPlaySettings m_settings;
    AutoPlayWatch m_watch;
    bool m_pending = false;
};
