// SPDX-License-Identifier: MIT
#include "machine/gamesession.h"

#include "machine/creditmeters.h"
#include "machine/logging.h"
#include "rules/gametables.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"

#include <algorithm>
#include <cmath>

GameSession::GameSession(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_accounts(m_machine, m_meters)
    , m_spinEnd(services.clock)
    , m_endPause(services.clock)
    , m_countUp(services.clock)
    , m_autoPlayNext(services.clock)
    , m_storeRetry(services.clock)
    , m_sessionClockStore(services.clock)
    , m_noticeEnd(services.clock)
    , m_runStart(services.clock.now())
    , m_saferPlay(services.clock, m_saferPlayBooks)
    , m_gamble(m_gambleBooks, services.random, services.clock)
{
    connect(&m_spinEnd, &ClockWake::woke, this, &GameSession::spinEndDue);
    connect(&m_endPause, &ClockWake::woke, this, &GameSession::endPauseDue);
    connect(&m_countUp, &ClockWake::woke, this, &GameSession::countUpDue);
    connect(&m_autoPlayNext, &ClockWake::woke, this, &GameSession::autoPlayDue);
    connect(&m_machine, &MachineState::phaseChanged, this, &GameSession::phaseMovedOn);
    connect(&m_storeRetry, &ClockWake::woke, this, &GameSession::retryStore);
    m_accounts.setStoreWatcher([this] { storeChanged(); });
    // The session's time is the time the program ran, on the game's clock.
    m_accounts.setRunClock([this] { return (m_services.clock.now() - m_runStart) / 1'000'000; });
    connect(&m_saferPlay, &SaferPlayGuard::realityCheckDue, this, &GameSession::realityCheckDue);
    connect(&m_sessionClockStore, &ClockWake::woke, this, &GameSession::storeSessionClock);
    connect(&m_noticeEnd, &ClockWake::woke, this, &GameSession::noticeDue);
}

GameSession::~GameSession() = default;

void GameSession::start()
{
    m_machine.setAutoPlay(false);
    m_machine.setLines(GameTables::LineChoices[0]);
    m_machine.setBet(GameTables::BetChoices[0], false);
    m_machine.setPhase(MachineState::Phase::Idle);

    const MachineAccounts::Recovered found = m_accounts.recover();
    // What could not be stored is taken up when a retry stores it; until then play is stopped.
    if (found.adopted)
        adoptRecovered(found);
    m_sessionClockStore.wakeAfterMs(SessionClockStoreMs);
    m_saferPlay.arm();
}

bool GameSession::settleUntrusted(MachineAccounts::Untrusted choice)
{
    if (!m_accounts.untrusted())
        return false;
    const MachineAccounts::Recovered found = m_accounts.recover(choice);
    if (!found.adopted)
        return false;
    adoptRecovered(found);
    return true;
}

void GameSession::adoptRecovered(const MachineAccounts::Recovered &found)
{
    if (found.game) {
        m_accounts.resumeGame(*found.game);
        emit gameResumed(*found.game);
        qCDebug(lcFrames) << "resume" << m_services.clock.now();
        spinFrom(*found.game);
        tell(tr("An interrupted game was completed"));
    } else {
        restoreLastGame();
        if (found.gambleSettled)
            tell(tr("An interrupted double-up was taken"));
    }
    for (const QString &text : found.notices)
        tell(text);
    emit figuresChanged();
}

void GameSession::restoreLastGame()
{
    const QList<GameRecord> &history = m_accounts.history();
    if (history.isEmpty())
        return;
    // The screen comes back as the last game left it: its reels, lines and bet.
    const GameRecord &last = history.last();
    m_machine.setLines(last.lines);
    m_machine.setBet(last.bet);
    // A type switch since then shows no stake, as it did before the restart.
    if (last.gameType == m_machine.gameType())
        m_machine.restoreLastStake(last.lines * last.bet);
    m_reelStops = last.stops;
    m_outcome = LineEvaluator::evaluate(ReelOutcome::window(last.stops), last.lines, last.bet);
    emit lastGameRestored(last, m_outcome);
}

QString GameSession::storeProblem() const
{
    return tr("The game cannot be stored in %1: %2. Play is stopped until it can.")
        .arg(m_accounts.storeFolder(), m_accounts.storeError());
}

QString GameSession::shownNotice() const
{
    if (!m_notice.isEmpty() || m_accounts.canMoveMoney())
        return m_notice;
    return storeProblem();
}

void GameSession::tell(const QString &text)
{
    m_notice = text;
    m_noticeEnd.wakeAfterMs(NoticeMs);
    emit notice(text);
    emit noticeChanged();
}

void GameSession::noticeDue()
{
    m_notice.clear();
    emit noticeChanged();
}

void GameSession::storeChanged()
{
    if (m_accounts.canMoveMoney()) {
        m_storeRetry.cancel();
        emit noticeChanged();
        return;
    }
    m_machine.setAutoPlay(false);
    m_storeRetry.wakeAfterMs(StoreRetryMs);
    // The failure takes the notice line at once, and keeps it until a write succeeds.
    m_notice.clear();
    m_noticeEnd.cancel();
    emit storeFailed(storeProblem());
    emit noticeChanged();
}

void GameSession::retryStore()
{
    if (m_accounts.recoveryPending()) {
        const MachineAccounts::Recovered found = m_accounts.recover();
        if (found.adopted)
            adoptRecovered(found);
        else
            m_storeRetry.wakeAfterMs(StoreRetryMs);
        return;
    }
    if (!m_accounts.retryStore())
        m_storeRetry.wakeAfterMs(StoreRetryMs);
}

void GameSession::phaseMovedOn(Phase now)
{
    emit phaseChanged(now);
    // A reality check that fell due during the game comes first; autoplay waits for it.
    if (now == Phase::Idle && !m_saferPlay.raise() && m_machine.autoPlayOn() && !m_saferPlay.pending())
        m_autoPlayNext.wakeAfter(0);
}

void GameSession::autoPlayDue()
{
    if (m_machine.autoPlayOn() && phase() == Phase::Idle && !m_saferPlay.pending())
        playGame();
}

// ---- the player's actions ---------------------------------------------------------------

bool GameSession::chooseLines(int lines)
{
    if (GameTables::choiceIndex(GameTables::LineChoices, lines) < 0 || !m_machine.canChooseLines())
        return false;
    m_machine.setLines(lines);
    return true;
}

bool GameSession::chooseBet(int bet)
{
    if (GameTables::choiceIndex(GameTables::BetChoices, bet) < 0 || !m_machine.canChooseBet())
        return false;
    m_machine.setBet(bet);
    return true;
}

bool GameSession::betPressed(int bet)
{
    return chooseBet(bet) && playGame();
}

bool GameSession::playGame()
{
    // While a win is being gambled its amount is not settled: collecting it, or starting a
    // game that would collect it, would pay it on top of what the double-up hands back.
    if (m_machine.gambling() || !m_accounts.canMoveMoney() || m_saferPlay.pending())
        return false;
    const qint32 stake = m_machine.values().stake();
    // A game that can start takes the pending win into the balance in its own store; one
    // that cannot still collects it first.
    const qint64 collectable =
        std::clamp<qint64>(MachineState::BalanceTop - m_machine.balance(), 0, m_machine.uncollectedWin());
    const bool startsNow =
        m_machine.canStartGame() && (!m_machine.isCredits() || m_machine.balance() + collectable >= stake);
    if (m_machine.isCredits() && !startsNow) {
        m_accounts.collectWin();
        if (!m_accounts.canMoveMoney())
            return false;
        if (m_machine.balance() < stake) {
            m_machine.setAutoPlay(false);
            emit creditsNeeded();
            return false;
        }
    }
    if (!m_machine.canStartGame())
        return false;

    GameInFlight game;
    game.stake = stake;
    game.lines = m_machine.values().linesPlayed;
    game.bet = m_machine.values().betPerLine;
    for (int &stop : game.stops)
        stop = int(std::floor(m_services.random.next() * GameTables::StopsPerReel) + 1);
    // Stored with its stops before a reel moves, so a game cut off can be spun again; a game
    // that could not be stored is not played.
    if (!m_accounts.startGame(game))
        return false;
    qCDebug(lcFrames) << "start" << m_services.clock.now();
    spinFrom(game);
    return true;
}

void GameSession::setAutoPlay(bool on)
{
    // The limits count from the moment autoplay is switched on.
    if (on && !m_machine.autoPlayOn())
        m_saferPlay.autoPlayBegan();
    // Autoplay plays for money: not while the store cannot keep it.
    m_machine.setAutoPlay(on && m_accounts.canMoveMoney());
    if (m_machine.autoPlayOn())
        playGame();
}

bool GameSession::setGameType(int type)
{
    return m_accounts.switchGameType(type);
}

bool GameSession::beginDoubleUp()
{
    if (!m_machine.canTakeDoubleUp() || m_gamble.inProgress() || !m_accounts.canMoveMoney() || m_saferPlay.pending())
        return false;
    return m_accounts.beginDoubleUp() && m_gamble.begin();
}

bool GameSession::GambleBooks::guessSettled(const QString &guess, const QString &card, qint32 amountAfter)
{
    // Machine.ini (and then the meters) before the card is shown: a run cut off in the reveal
    // keeps the outcome.
    if (!session.m_accounts.gambleGuessed(guess, card, amountAfter))
        return false;
    emit session.historyChanged();
    return true;
}

QList<int> GameSession::GambleBooks::cardsDrawn() const
{
    QList<int> cards;
    for (const GameRecord &game : session.m_accounts.history()) {
        for (const GambleGuess &guess : game.guesses) {
            if (const int suit = CardGamble::suitOf(guess.card); suit >= 0)
                cards << suit;
        }
    }
    return cards;
}

bool GameSession::GambleBooks::doubleUpEnded(qint32 amount)
{
    if (!session.m_machine.gambling())
        return false;
    const qint64 change = qint64(amount) - session.m_machine.gambleStake();
    if (!session.m_accounts.endDoubleUp(amount))
        return false;
    // A double-up lost can take the loss to its limit before the next game.
    if (session.m_machine.autoPlayOn())
        session.m_saferPlay.doubleUpEnded(change);
    session.startCountUp();
    emit session.historyChanged();
    emit session.figuresChanged();
    return true;
}

// ---- the game cycle -------------------------------------------------------------------

void GameSession::spinFrom(const GameInFlight &game)
{
    m_outcome = LineEvaluator::evaluate(ReelOutcome::window(game.stops), game.lines, game.bet);
    m_countUp.cancel();
    m_reelStops = game.stops;
    // Steps come one interval apart, counted from the last one; between games that moment has
    // long passed, so the first step of a game comes at once.
    const qint64 now = m_services.clock.now();
    m_spinStart = m_lastStep && *m_lastStep + StepNs > now ? *m_lastStep + StepNs : now;
    // The reels move on the grid whenever the wake comes: a late wake does not stretch the spin.
    m_spinEnd.wakeAt(stepDueAt(ReelOutcome::spinSteps()));
    emit spinStarted();
}

int GameSession::stepsElapsed() const
{
    if (!spinning())
        return ReelOutcome::spinSteps();
    const qint64 now = m_services.clock.now();
    if (now < m_spinStart)
        return 0;
    return int(std::min<qint64>((now - m_spinStart) / StepNs + 1, ReelOutcome::spinSteps()));
}

void GameSession::spinEndDue()
{
    if (!spinning())
        return;
    m_lastStep = stepDueAt(ReelOutcome::spinSteps());
    qCDebug(lcFrames) << "stopped" << m_services.clock.now();
    m_machine.reelsStopped(m_outcome.total);
    m_endPause.wakeAfterMs(EndPauseMs);
}

void GameSession::endPauseDue()
{
    if (phase() != Phase::EndPause)
        return;
    const qint32 win = m_outcome.total;
    const qint32 stake = m_machine.lastStake();
    m_lastWinQuiet = isQuietWin(win, stake);
    // Nothing of the end is shown before it is stored; while it cannot be, the reels rest and
    // the end is tried again.
    if (!m_accounts.endGame(win, m_outcome.credits)) {
        m_endPause.wakeAfterMs(StoreRetryMs);
        return;
    }
    // Autoplay's next game waits for the event loop, so a limit reached stops it in time.
    if (m_machine.autoPlayOn())
        m_saferPlay.gameEnded(stake, win);
    emit gameEnded(m_outcome);
    if (win > 0 && !m_lastWinQuiet)
        emit soundDue(Sound::Win);
    if (win > 0)
        startCountUp();
    emit historyChanged();
    emit figuresChanged();
}

void GameSession::startCountUp()
{
    if (m_machine.countUpRemaining() > 0)
        m_countUp.wakeAfterMs(CountUpMs);
    else
        m_machine.countUpTick();
}

void GameSession::countUpDue()
{
    if (m_machine.countUpTick())
        m_countUp.wakeAfterMs(CountUpMs);
}

// ---- the player's figures and session ----------------------------------------------------

void GameSession::resetStatistics()
{
    if (m_accounts.resetStatistics())
        emit figuresChanged();
}

void GameSession::endSession()
{
    m_sessionClockStore.cancel();
    // A game or a double-up in flight is finished at the next start, in this session.
    if (phase() == Phase::Spinning || phase() == Phase::EndPause || phase() == Phase::DoubleUp)
        m_accounts.storeNow();
    else
        m_accounts.endSession();
}

void GameSession::storeSessionClock()
{
    // A store that fails is tried again on its own wake; this only keeps the clock.
    if (m_accounts.canMoveMoney())
        m_accounts.storeClock();
    m_sessionClockStore.wakeAfterMs(SessionClockStoreMs);
}

// ---- safer play -------------------------------------------------------------------------

void GameSession::setSaferPlay(const SaferPlaySettings &settings)
{
    if (m_saferPlay.choose(settings))
        emit saferPlayChanged();
}

void GameSession::SaferPlayBooks::stopAutoPlay(const QString &why)
{
    session.m_machine.setAutoPlay(false);
    if (!why.isEmpty())
        session.tell(why);
}
