// SPDX-License-Identifier: MIT
#include "machine/gamesession.h"

#include "machine/creditmeters.h"
#include "machine/logging.h"
#include "rules/gametables.h"
#include "rules/randomsource.h"
#include "rules/reeloutcome.h"
#include "rules/reelstrips.h"
#include "rules/soundrequest.h"

#include <cmath>

GameSession::GameSession(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_accounts(m_machine, services.store, [this]() -> CreditMeters & { return meters(); })
    , m_reels(services.random, services.sound)
    , m_stepWake(services.clock)
    , m_gamble(m_gambleBooks, services.random)
{
    connect(&m_stepWake, &ClockWake::woke, this, &GameSession::stepDue);
    m_endPause.setSingleShot(true);
    m_endPause.setInterval(EndPauseMs);
    connect(&m_endPause, &QTimer::timeout, this, &GameSession::endPauseElapsed);
    m_countUpTimer.setInterval(CountUpMs);
    connect(&m_countUpTimer, &QTimer::timeout, this, &GameSession::countUpTick);
    // Autoplay's next game starts from the event loop, not from inside the step that ended
    // the last one.
    m_autoPlayNext.setSingleShot(true);
    m_autoPlayNext.setInterval(0);
    connect(&m_autoPlayNext, &QTimer::timeout, this, &GameSession::continueAutoPlay);
    connect(&m_machine, &MachineState::changed, this, &GameSession::machineChanged);
    m_storeRetry.setInterval(StoreRetryMs);
    connect(&m_storeRetry, &QTimer::timeout, this, &GameSession::retryStore);
    m_accounts.setStoreWatcher([this] { storeChanged(); });
    ReelStrips::fillReels(m_reels);
}

GameSession::~GameSession() = default;

CreditMeters &GameSession::meters()
{
    if (!m_meters)
        m_meters = std::make_unique<CreditMeters>(m_services.store);
    return *m_meters;
}

void GameSession::start()
{
    m_machine.setAutoPlay(false);
    m_machine.setGameType(GameRules::GameTypeCredits); // the stored type comes back below
    m_machine.setLines(GameTables::LineChoices[0]);
    m_machine.setBet(GameTables::BetChoices[0]);
    m_machine.setPhase(MachineState::Phase::Idle);

    const MachineAccounts::Recovered found = m_accounts.recover();
    if (found.game) {
        m_accounts.resumeGame(*found.game);
        emit gameResumed(*found.game);
        qCDebug(lcFrames) << "resume" << m_services.clock.now();
        spinFrom(*found.game);
        emit notice(tr("An interrupted game was completed"));
    } else {
        restoreLastGame();
        if (found.gambleSettled)
            emit notice(tr("An interrupted double-up was taken"));
    }
    if (found.damaged)
        emit notice(tr("The stored credits were damaged or edited: the machine's books were used"));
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
    GameInFlight game;
    game.lines = last.lines;
    game.bet = last.bet;
    game.stops = last.stops;
    for (int k = 1; k <= GameTables::ReelCount; ++k)
        m_reels(k).restAt(
            int(ReelOutcome::restStop(last.stops[std::size_t(k - 1)], GameTables::SpinLengths[std::size_t(k - 1)])));
    m_outcome = LineEvaluator::evaluate(ReelOutcome::window(last.stops), last.lines, last.bet);
    emit lastGameRestored(last, m_outcome);
}

QString GameSession::storeProblem() const
{
    return tr("The game cannot be stored in %1: %2. Play is stopped until it can.")
        .arg(m_accounts.storeFolder(), m_accounts.storeError());
}

void GameSession::storeChanged()
{
    if (m_accounts.canMoveMoney()) {
        m_storeRetry.stop();
        emit storeWorks();
        return;
    }
    m_machine.setAutoPlay(false);
    m_storeRetry.start();
    emit storeFailed(storeProblem());
}

void GameSession::retryStore()
{
    m_accounts.retryStore();
}

GameSession::Phase GameSession::phase() const
{
    const MachineState &m = m_machine;
    if (m.gambling())
        return Phase::DoubleUp;
    switch (m.phase()) {
    case MachineState::Phase::Starting: return Phase::Starting;
    case MachineState::Phase::Spinning: return Phase::Spinning;
    case MachineState::Phase::EndPause: return Phase::EndPause;
    case MachineState::Phase::Idle: break;
    }
    return m.countUpRemaining() > 0 ? Phase::CountUp : Phase::Idle;
}

void GameSession::machineChanged()
{
    const Phase now = phase();
    if (now == m_phase)
        return;
    m_phase = now;
    emit phaseChanged(now);
    if (now == Phase::Idle && m_machine.autoPlayOn())
        m_autoPlayNext.start();
}

void GameSession::continueAutoPlay()
{
    if (m_machine.autoPlayOn() && phase() == Phase::Idle)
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

bool GameSession::playGame()
{
    // While a win is being gambled its amount is not settled: collecting it, or starting a
    // game that would collect it, would pay it on top of what the double-up hands back.
    if (m_machine.gambling() || !m_accounts.canMoveMoney())
        return false;
    const qint32 stake = m_machine.values().stake();
    if (m_machine.isCredits()) {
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
    // Stored with its stops before a reel moves, so a game cut off can be spun again.
    m_accounts.startGame(game);
    qCDebug(lcFrames) << "start" << m_services.clock.now();
    spinFrom(game);
    return true;
}

void GameSession::setAutoPlay(bool on)
{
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
    if (!m_machine.canTakeDoubleUp() || m_gamble.inProgress() || !m_accounts.canMoveMoney())
        return false;
    return m_gamble.begin(m_accounts.beginDoubleUp());
}

void GameSession::GambleBooks::guessSettled(const QString &guess, const QString &card, qint32 amountAfter)
{
    // Machine.ini (and then the meters) before the card is shown: a run cut off in the reveal
    // keeps the outcome.
    session.m_accounts.gambleGuessed(guess, card, amountAfter);
    emit session.historyChanged();
}

void GameSession::GambleBooks::doubleUpEnded(qint32 amount)
{
    if (!session.m_machine.gambling())
        return;
    session.m_accounts.endDoubleUp(amount);
    session.m_countUpTimer.start();
    emit session.historyChanged();
}

// ---- the game cycle -------------------------------------------------------------------

void GameSession::spinFrom(const GameInFlight &game)
{
    m_outcome = LineEvaluator::evaluate(ReelOutcome::window(game.stops), game.lines, game.bet);
    emit spinStarted();
    m_countUpTimer.stop();
    for (int k = 1; k <= GameTables::ReelCount; ++k) {
        m_reels(k).setStartSymbol(game.stops[std::size_t(k - 1)]);
        m_reels(k).setSymbolsToAnimate(GameTables::SpinLengths[std::size_t(k - 1)]);
    }
    // Steps come one interval apart, counted from the last one; between games that moment has
    // long passed, so the first step of a game comes at once.
    const qint64 now = m_services.clock.now();
    m_nextStep = m_lastStep && *m_lastStep + StepNs > now ? *m_lastStep + StepNs : now;
    m_stepWake.wakeAt(m_nextStep);
}

void GameSession::stepDue()
{
    if (!spinning())
        return;
    m_lastStep = m_services.clock.now();
    stepReels();
    if (!spinning())
        return;
    // Each step is due on the step grid, not an interval after this one ran late, so the wake's
    // latency does not stretch the spin. More than an interval behind (a stalled machine), the
    // grid starts again from now rather than catching up in a burst.
    m_nextStep += StepNs;
    if (m_nextStep + StepNs <= *m_lastStep)
        m_nextStep = *m_lastStep + StepNs;
    m_stepWake.wakeAt(m_nextStep);
}

void GameSession::stepReels()
{
    qCDebug(lcFrames) << "step" << m_services.clock.now();
    bool moving = false;
    for (int k = 1; k <= GameTables::ReelCount; ++k) {
        Reel &reel = m_reels(k);
        const quint32 scrolled = reel.scrollCount();
        moving = reel.step() || moving;
        if (reel.scrollCount() != scrolled)
            emit reelScrolled(k);
    }
    if (moving)
        return;
    qCDebug(lcFrames) << "stopped" << m_services.clock.now();
    m_machine.reelsStopped(m_outcome.total);
    m_endPause.start();
}

void GameSession::endPauseElapsed()
{
    m_endPause.stop();
    if (m_machine.phase() != MachineState::Phase::EndPause)
        return;
    const qint32 win = m_outcome.total;
    emit gameEnded(m_outcome);
    if (win > 0 && m_services.sound)
        m_services.sound->playSound(WinSound, false);
    m_accounts.endGame(win, m_outcome.credits);
    if (win > 0)
        m_countUpTimer.start();
    emit historyChanged();
}

void GameSession::countUpTick()
{
    if (!m_machine.countUpTick())
        m_countUpTimer.stop();
}

void GameSession::restoreReelWindows()
{
    for (int k = 1; k <= GameTables::ReelCount; ++k)
        m_reels(k).restoreWindow();
}
