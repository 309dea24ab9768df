// SPDX-License-Identifier: MIT
// A whole main window on a hand-moved clock and scripted draws, driven through its controls.
#pragma once

#include "support/configfolder.h"
#include "support/reelfixture.h"
#include "support/scriptedstops.h"
#include "support/sessionclock.h"
#include "support/soundlog.h"

#include "app/gameassembly.h"
#include "machine/gameclock.h"
#include "machine/machinestore.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"
#include "rules/randomsource.h"
#include "ui/art/artwork.h"
#include "ui/dialogs/playermenu.h"
#include "ui/dialogs/realitycheckdialog.h"
#include "ui/screens/doubleupscreen.h"
#include "ui/screens/reelwindowitem.h"
#include "ui/screens/winlinestrokes.h"
#include "ui/stage/announcer.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QTest>

// Credits an earlier run left, as its stored file holds them: the balance came in through the
// in meter, and the win still to be collected is held outside it. An offer is the double-up
// offer of a last game at 10 lines of 20 that won it. Stored before the game starts.
inline void storeCredits(qint64 balance, qint64 uncollectedWin, qint32 offer = 0)
{
    MachineSnapshot left;
    left.balance = balance;
    left.uncollectedWin = uncollectedWin;
    MeterTotals books;
    books.in = balance;
    books.held = uncollectedWin;
    books.games = offer > 0 ? 1 : 0;
    left.meters = books;
    if (offer > 0) {
        GameRecord last;
        last.lines = 10;
        last.bet = 20;
        last.stops = {1, 1, 1, 1, 1};
        last.total = offer;
        left.history = {last};
        left.offer = offer;
    }
    QVERIFY(MachineStore().save(left));
}

inline const Artwork &sharedArtwork()
{
    static const Artwork art;
    return art;
}

struct Game
{
    ScriptedRandom random {{}, 0.5};
    ManualClock clock;
    SoundLog sound;
    SettingsStore store;
    StageView view;
    GameAssembly assembly {{sharedArtwork(), random, clock, &sound, &view}};

    Game() { assembly.start(); }

    MainScreen &s() { return assembly.screen(); }
    GameSession &session() { return assembly.session(); }
    GameNavigator &navigator() { return assembly.navigator(); }
    bool scoreCardOpen() { return navigator().shown() == GameNavigator::Screen::ScoreCard; }
    DoubleUpScreen &doubleUp() { return navigator().doubleUpScreen(); }
    // The buttons are numbered 1 to 5 from the left.
    void clickBet(int button) { s().betButtons[button]->click(); }
    void clickLines(int button) { s().lineButtons[button]->click(); }
    // Whether the reel window shows this pay line's stroke.
    bool lineDrawn(int line) { return s().reelWindow->winLines()->isShown(line); }
    // What screen readers are told; it belongs to the window.
    Announcer &announcer() { return *view.findChild<Announcer *>(); }
    // The Player Menu, opened by its button the first time it is asked for.
    PlayerMenu &menu()
    {
        if (!view.findChild<PlayerMenu *>())
            s().menuButton->click();
        auto *menu = view.findChild<PlayerMenu *>();
        if (!menu)
            qFatal("the Player Menu cannot be opened now");
        return *menu;
    }
    // A reality check falls due as in play, the game's clock run on to it.
    RealityCheckDialog &realityCheck()
    {
        SaferPlaySettings choices = session().saferPlay();
        choices.realityCheckMinutes = 15;
        session().setSaferPlay(choices);
        clock.advance(15 * qint64(60'000'000'000));
        auto *check = view.findChild<RealityCheckDialog *>();
        if (!check || !check->isVisible())
            qFatal("no reality check fell due");
        return *check;
    }
    bool menuShown()
    {
        const auto *menu = view.findChild<PlayerMenu *>();
        return menu && menu->isVisible();
    }
    qint64 num(const TextLabel *label) const { return CaptionNumber::toInt64(CaptionNumber::value(label->text())); }
    QString meter(const QString &key) const { return store.read("Ostravel", "meters", key, "0"); }
    QString games() const { return store.read("Games", "Farrowind", "GamesPlayed", "0"); }

    // The next game's reels stop with these stops in the top row.
    void script(const Tops &tops) { ScriptedStops::script(random, tops); }

    // Runs the game clock until every reel rests on the screen; returns the number of steps
    // the last reel, turning longest, scrolled (a frame may show more than one).
    int spin()
    {
        const ReelSpin &reels = *s().reelWindow->reels();
        const quint32 before = reels.scrollCount(5);
        for (int polls = 0; (session().spinning() || !reels.resting()) && polls < 2000; ++polls)
            clock.fireNext();
        return int(reels.scrollCount(5) - before);
    }

    // Plays one game from the bet button to the end-of-game step.
    void play(const Tops &tops, int betIndex = 1)
    {
        script(tops);
        clickBet(betIndex);
        spin();
        endPause();
    }

    // The pause after the reels rest runs out.
    void endPause() { SessionClock::endPause(session(), clock); }
    // What is due now runs: autoplay's next game.
    void due() { SessionClock::due(clock); }
    // One step of the win's count-up.
    void countUpStep()
    {
        QVERIFY(session().machine().countUpRemaining() > 0);
        clock.fireNext();
    }
    // The win is counted up to the end; returns what each step added to the return.
    QList<qint32> countUp()
    {
        QList<qint32> steps;
        while (session().machine().countUpRemaining() > 0 && steps.size() < 1000) {
            const qint64 before = num(s().returnValue);
            clock.fireNext();
            steps << qint32(num(s().returnValue) - before);
        }
        return steps;
    }
    // A guess's card is revealed and turned back, or the gamble ends by itself.
    void revealCard() { SessionClock::revealCard(session(), clock); }
};
