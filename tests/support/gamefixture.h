// SPDX-License-Identifier: MIT
// A whole main window on a hand-moved clock and scripted draws, driven through its handlers.
#pragma once

#include "support/reelfixture.h"
#include "support/sessionclock.h"

#include "machine/gameclock.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"
#include "rules/randomsource.h"
#include "ui/artwork.h"
#include "ui/gamecontroller.h"
#include "ui/reelwindowitem.h"
#include "ui/stageitems.h"
#include "ui/stageview.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <array>

// A configuration folder of the test's own: the stored meters are real INI files that no
// other run sees. Made with the test object, before anything reads the settings.
class TestConfigFolder
{
public:
    TestConfigFolder() { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }
    bool isValid() const { return m_dir.isValid(); }
    // Empties the folder, so the next test starts with nothing stored.
    void clear()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

private:
    QTemporaryDir m_dir;
};

inline const Artwork &sharedArtwork()
{
    static const Artwork art;
    return art;
}

// Stops of each reel left in the top row after a spin, chosen for known wins.
using Tops = std::array<int, 6>;
namespace Outcome {
inline constexpr Tops NoWin = {0, 1, 1, 1, 1, 2};
inline constexpr Tops Line1Pays5 = {0, 6, 1, 1, 4, 16};  // cherries, cherries on line 1 only
inline constexpr Tops Line1Pays2 = {0, 6, 2, 1, 3, 2};   // cherries on line 1 only
inline constexpr Tops Line6Pays2 = {0, 1, 1, 1, 14, 19}; // cherries from reel 5 on line 6 only
inline constexpr Tops Lines1289 = {0, 1, 12, 5, 10, 20}; // 1: 20, 2: 10, 8: 5, 9: 2
} // namespace Outcome

struct Game
{
    ScriptedRandom random {{}, 0.5};
    ManualClock clock;
    SoundLog sound;
    SettingsStore store;
    StageView view;
    GameController controller {{sharedArtwork(), random, clock, &sound, store, &view}};

    Game() { controller.start(); }

    MainScreen &s() { return controller.screen(); }
    qint64 num(const TextLabel *label) const { return CaptionNumber::toInt64(CaptionNumber::value(label->text())); }
    QString meter(const QString &key) const { return store.read("Ostravel", "meters", key, "0"); }
    QString games() const { return store.read("Games", "Farrowind", "GamesPlayed", "0"); }

    // The next game's reels stop with these stops in the top row.
    void script(const Tops &tops)
    {
        std::vector<double> draws;
        for (int k = 1; k <= 5; ++k) {
            const int start = ((tops[k] - GameTables::SpinLengths[std::size_t(k - 1)]) % 20 + 20) % 20 + 1;
            draws.push_back((start - 1 + 0.5) / 20.0);
        }
        random.append(draws);
    }

    // Runs the game clock until every reel rests on the screen; returns the number of steps
    // the last reel, turning longest, scrolled (a frame may show more than one).
    int spin()
    {
        const ReelSpin &reels = *s().reelWindow->reels();
        const quint32 before = reels.scrollCount(5);
        for (int polls = 0; (controller.session().spinning() || !reels.resting()) && polls < 2000; ++polls)
            clock.fireNext();
        return int(reels.scrollCount(5) - before);
    }

    // Plays one game from the bet button to the end-of-game step.
    void play(const Tops &tops, int betIndex = 1)
    {
        script(tops);
        controller.betClicked(betIndex);
        spin();
        endPause();
    }

    // The pause after the reels rest runs out.
    void endPause() { SessionClock::endPause(controller.session(), clock); }
    // What is due now runs: autoplay's next game.
    void due() { SessionClock::due(clock); }
    // One step of the win's count-up.
    void countUpStep()
    {
        QVERIFY(controller.session().machine().countUpRemaining() > 0);
        clock.fireNext();
    }
    // The win is counted up to the end; returns what each step added to the return.
    QList<qint32> countUp()
    {
        QList<qint32> steps;
        while (controller.session().machine().countUpRemaining() > 0 && steps.size() < 1000) {
            const qint64 before = num(s().returnValue);
            clock.fireNext();
            steps << qint32(num(s().returnValue) - before);
        }
        return steps;
    }
    // A guess's card is revealed and turned back, or the gamble ends by itself.
    void revealCard() { SessionClock::revealCard(controller.session(), clock); }
};
