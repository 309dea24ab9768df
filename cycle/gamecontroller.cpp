// SPDX-License-Identifier: MIT
#include "cycle/gamecontroller.h"

#include "accounting/playermenu.h"
#include "accounting/creditmeters.h"
#include "accounting/scorecard.h"
#include "accounting/gamesplayedcounter.h"
#include "accounting/paytablepicture.h"
#include "accounting/settingsstore.h"
#include "gamble/doubleupscreen.h"
#include "presentation/artwork.h"
#include "presentation/highrescounter.h"
#include "presentation/stageitems.h"
#include "presentation/stageview.h"
#include "presentation/reelwindowitem.h"
#include "rules/captionnumber.h"
#include "rules/reelstrips.h"
#include "rules/randomsource.h"
#include "rules/soundrequest.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcFrames, "farrowind.frames", QtWarningMsg)

GameController::GameController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_reels(services.random, services.sound, m_values.rowOrderMode)
    , m_scoring(m_values)
    , m_screenSize(services.view)
    , m_reelClock(services.counter, [this] { stepReels(); })
{
    m_idlePoll.setInterval(50);
    connect(&m_idlePoll, &QTimer::timeout, this, &GameController::idlePollTick);
    connect(&m_pump, &PreciseWake::woke, this, &GameController::pumpTick);
    m_repaintTimer.setInterval(20);
    connect(&m_repaintTimer, &QTimer::timeout, this, &GameController::repaintNow);
    m_endPause.setInterval(500);
    connect(&m_endPause, &QTimer::timeout, this, &GameController::endPauseElapsed);
    m_countUpTimer.setInterval(100);
    connect(&m_countUpTimer, &QTimer::timeout, this, &GameController::countUpTick);
}

GameController::~GameController() = default;

void GameController::start()
{
    // The second-copy check runs in main(), before this window exists.
    m_values.gameType = GameRules::GameTypeCredits;
    m_screenSize.saveDesktopSize();
    m_screenSize.setLogicalSize(800, 600);
    // The random source is seeded once, when the program creates it.
    m_autoPlayOn = false;

    m_screen = std::make_unique<MainScreen>(m_services.art, m_screenSize.screenWidth(), m_screenSize.screenHeight());
    setGameType(0);
    initGame();
    m_idlePoll.start();

    m_reelClock.setInterval(10);

    MainScreen &s = *m_screen;
    for (qint16 line = 1; line <= 10; ++line)
        m_payLineMarkers.add(line, s.linePlates[GameRules::markerIndex(line)], s.platePictures[line], s.plateOffPictures[line]);
    s.linePlates[GameRules::markerIndex(1)]->setVisible(true);
    m_payLineMarkers.arrange(0, 108, 384);
    m_payLineMarkers.show(1);

    m_keepPolling = true;
    m_readyToPlay = true;

    if (m_services.view)
        m_services.view->showScene(s.scene());
    requestRepaint();
}

void GameController::initGame()
{
    MainScreen &s = *m_screen;
    ReelStrips::SymbolPictures pictures;
    for (int symbol = 0; symbol < 7; ++symbol) {
        pictures.gold[symbol] = m_services.art.symbol(symbol, Artwork::Backdrop::Gold);
        pictures.split[symbol] = m_services.art.symbol(symbol, Artwork::Backdrop::Split);
        pictures.silver[symbol] = m_services.art.symbol(symbol, Artwork::Backdrop::Silver);
    }
    ReelStrips::fillReels(m_reels, pictures, [] { QCoreApplication::processEvents(); });

    m_winLines = std::make_unique<WinLineStrokes>(s.reelWindow->image(), [this](const QRect &r) { m_screen->reelWindow->changed(r); });

    for (int i = 1; i <= 5; ++i) {
        connect(s.betButtons[i], &PictureButton::clicked, this, [this, i] { betClicked(i); });
        connect(s.lineButtons[i], &PictureButton::clicked, this, [this, i] { linesClicked(i); });
    }
    connect(s.autoPlayButton, &PictureButton::clicked, this, &GameController::autoPlayClicked);
    connect(s.scoreCardButton, &PictureButton::clicked, this, &GameController::scoreCardClicked);
    connect(s.menuButton, &PictureButton::clicked, this, &GameController::menuClicked);
    connect(s.doubleUpButton, &PictureButton::clicked, this, &GameController::doubleUpClicked);
    connect(s.quitButton, &PictureButton::clicked, this, &GameController::quitClicked);

    m_values.linesPlayed = 1;
    m_values.betPerLine = 1;
}

// ---- captions -------------------------------------------------------------------------

qint64 GameController::number(const TextLabel *label)
{
    return CaptionNumber::toInt64(CaptionNumber::value(label->text()));
}

void GameController::setNumber(TextLabel *label, qint64 value)
{
    label->setText(CaptionNumber::text(value));
}

QString GameController::balanceText() const
{
    return m_screen->balanceValue->text();
}

void GameController::setBalanceText(const QString &text)
{
    m_screen->balanceValue->setText(text);
}

QString GameController::pendingWinText() const
{
    return m_screen->winValue->text();
}

void GameController::setPendingWinText(const QString &text)
{
    m_screen->winValue->setText(text);
}

void GameController::hideDoubleUp()
{
    m_screen->doubleUpButton->setVisible(false);
}

void GameController::setGameType(qint16 type)
{
    MainScreen &s = *m_screen;
    for (TextLabel *label : {s.stakeValue, s.winValue, s.balanceValue, s.returnValue, s.percentValue})
        label->setText(QStringLiteral("0"));
    const bool percentType = type == GameRules::GameTypePercent;
    m_values.gameType = percentType ? GameRules::GameTypePercent : GameRules::GameTypeCredits;
    s.balanceTitle->setText(percentType ? QStringLiteral("Played") : QStringLiteral("Credits"));
    for (TextLabel *label : {s.returnTitle, s.returnValue, s.percentTitle, s.percentValue, s.percentSign})
        label->setVisible(percentType);
}

// ---- accounting and other windows ------------------------------------------------------

CreditMeters &GameController::meters()
{
    if (!m_meters)
        m_meters = std::make_unique<CreditMeters>(m_services.store, m_services.view);
    return *m_meters;
}

PlayerMenu &GameController::menu()
{
    if (!m_menu)
        m_menu = std::make_unique<PlayerMenu>(*this, [this]() -> CreditMeters & { return meters(); }, m_services.view);
    return *m_menu;
}

bool GameController::menuShown() const
{
    return m_menu && m_menu->isVisible();
}

DoubleUpScreen &GameController::doubleUpScreen()
{
    if (!m_doubleUp)
        m_doubleUp = std::make_unique<DoubleUpScreen>(*this, *m_services.view, m_services.art, m_services.sound,
                                                m_services.random, m_services.counter);
    return *m_doubleUp;
}

void GameController::showPlayerMenu()
{
    PlayerMenu &m = menu();
    m.show();
    m.raise();
    m.activateWindow();
}

void GameController::showMainScreen()
{
    if (m_services.view)
        m_services.view->showScene(m_screen->scene());
    requestRepaint();
}

// ---- playing a game --------------------------------------------------------------------

void GameController::playGame()
{
    // While a win is being gambled its amount is not settled: collecting it, or starting a
    // game that would collect it, would pay it on top of what the double-up hands back.
    if (m_doubleUp && m_doubleUp->isShown())
        return;
    MainScreen &s = *m_screen;
    const qint32 stake = m_values.stake();
    if (m_values.gameType == GameRules::GameTypeCredits) {
        // The balance is a 32-bit figure: as much of the win as would carry it past the top
        // stays pending, to be collected once stakes have made room or paid by the take-out.
        const qint64 pending = number(s.winValue);
        const qint64 balance = number(s.balanceValue);
        const qint64 won = qMin(pending, qMax<qint64>(0, std::numeric_limits<qint32>::max() - balance));
        setNumber(s.balanceValue, balance + won);
        meters().addToCreditsWon(won);
        setNumber(s.winValue, pending - won);
        // The win is in the balance now; staking it in the double-up would pay it twice.
        hideDoubleUp();
        m_doubleUpStake = 0;
        if (number(s.balanceValue) < stake) {
            showPlayerMenu();
            m_autoPlayOn = false;
            s.autoPlayButton->setPicture(s.autoPlayPicture);
            return;
        }
    }
    if (m_reelClock.isEnabled() || m_countUpRemaining != 0 || !m_readyToPlay)
        return;

    hideDoubleUp();
    GamesPlayedCounter::countGame(m_services.store);
    m_readyToPlay = false;
    s.winValue->setVisible(false);
    setNumber(s.stakeValue, stake);
    if (m_values.gameType == GameRules::GameTypePercent) {
        setNumber(s.balanceValue, number(s.balanceValue) + stake);
    } else {
        setNumber(s.balanceValue, number(s.balanceValue) - stake);
        meters().addToCreditsPlayed(stake);
    }
    updatePercent();
    m_winLines->eraseAllWinLines();
    m_countUpTimer.stop();
    for (int k = 1; k <= 5; ++k)
        m_reels(k).setStartSymbol(qint16(std::floor(m_services.random.next() * 20) + 1));
    m_values.rowOrderMode = 1;
    for (int k = 1; k <= 5; ++k)
        m_reels(k).setSymbolsToAnimate(SpinLengths[k]);
    m_screen->reelWindow->setFastScaling(true);
    m_reelClock.setEnabled(true);
    qCDebug(lcFrames) << "start" << m_services.counter.count();
    startPump();
}

void GameController::idlePollTick()
{
    if (m_reelClock.isEnabled() && m_keepPolling)
        startPump();
    if (m_autoPlayOn && !m_reelClock.isEnabled() && m_countUpRemaining == 0 && m_readyToPlay)
        playGame();
}

void GameController::startPump()
{
    if (!m_pump.isPending())
        m_pump.wakeAfter(0);
}

void GameController::pumpTick()
{
    if (!m_reelClock.isEnabled() || !m_keepPolling)
        return;
    m_reelClock.poll();
    if (!m_reelClock.isEnabled() || !m_keepPolling)
        return;
    // Sleep in the event loop until the next step is due, so the frame clock is polled about
    // once per step and never in a busy loop.
    qint64 frequency = 0;
    m_services.counter.frequency(frequency);
    const qint64 counts = m_reelClock.countsUntilDue();
    const qint64 ns = frequency > 0 ? qMin<qint64>(10'000'000, (counts * 1'000'000'000 + frequency - 1) / frequency) : 1'000'000;
    m_pump.wakeAfter(ns);
}

void GameController::stepReels()
{
    qCDebug(lcFrames) << "step" << m_services.counter.count();
    // A reel handed a null surface steps exactly as it would while drawing.
    QImage undrawn;
    QImage &target = m_drawReels ? m_screen->reelWindow->image() : undrawn;
    bool moving = false;
    for (int k = 1; k <= 5; ++k) {
        Reel &reel = m_reels(k);
        const bool drew = m_drawReels && reel.symbolsToAnimate() > 0;
        moving = reel.animate(target) || moving;
        if (drew)
            m_screen->reelWindow->changed(reel.windowRect());
    }
    if (moving)
        return;
    m_reelClock.setEnabled(false);
    qCDebug(lcFrames) << "stopped" << m_services.counter.count();
    m_screen->reelWindow->setFastScaling(false);
    // ReelsStopped
    m_doubleUpStake = m_scoring.evaluate(m_reels);
    m_endPause.start();
}

void GameController::requestRepaint()
{
    m_repaintTimer.start();
}

void GameController::repaintNow()
{
    m_repaintTimer.stop();
    QImage &target = m_screen->reelWindow->image();
    for (int k = 1; k <= 5; ++k)
        m_reels(k).repaint(target);
    m_winLines->redrawWinLines();
    m_screen->reelWindow->changed(target.rect());
}

// ---- end of game and count-up ---------------------------------------------------------

void GameController::endPauseElapsed()
{
    m_endPause.stop();
    endGame();
}

void GameController::endGame()
{
    MainScreen &s = *m_screen;
    qint32 win = 0;
    for (qint16 line = 1; line <= m_values.linesPlayed && line <= 10; ++line) {
        win += qint32(m_values.lineWins[line]) * m_values.betPerLine;
        if (m_values.lineWins[line] != 0)
            m_winLines->drawWinLine(line);
    }
    if (win > 0) {
        if (m_services.sound)
            m_services.sound->playSound(WinSound, false);
        startCountUp(win);
        setNumber(s.winValue, win);
        s.winValue->setVisible(true);
    }
    offerDoubleUp();
    m_readyToPlay = true;
}

void GameController::offerDoubleUp()
{
    m_screen->doubleUpButton->setVisible(m_doubleUpStake > 0);
}

void GameController::startCountUp(qint32 Credits)
{
    m_countUpRemaining = Credits;
    m_countUpStep = CaptionNumber::toInt32(Credits / 10.0);
    if (m_countUpStep < 1)
        m_countUpStep = 1;
    m_countUpTimer.start();
}

void GameController::countUpTick()
{
    if (m_countUpRemaining == 0) {
        m_countUpTimer.stop();
        updatePercent();
        return;
    }
    if (m_countUpRemaining < m_countUpStep)
        m_countUpStep = m_countUpRemaining;
    setNumber(m_screen->returnValue, number(m_screen->returnValue) + m_countUpStep);
    m_countUpRemaining -= m_countUpStep;
}

void GameController::updatePercent()
{
    const qint64 scored = number(m_screen->returnValue);
    const qint64 played = number(m_screen->balanceValue);
    // With nothing played the quotient has no value; the shown percent stays as it was.
    if (m_values.gameType != GameRules::GameTypePercent || scored == 0 || played == 0)
        return;
    m_screen->percentValue->setText(CaptionNumber::text(double(scored) / double(played) * 100.0));
}

void GameController::doubleUpClicked()
{
    MainScreen &s = *m_screen;
    if (!s.doubleUpButton->isVisible() || !m_services.view)
        return;
    const qint32 stake = m_doubleUpStake;
    setNumber(s.returnValue, number(s.returnValue) - stake);
    setNumber(s.winValue, stake);
    DoubleUpScreen &d = doubleUpScreen();
    d.setAmountBet(CaptionNumber::text(qint64(stake)));
    // The menu's take-out would pay the win being gambled; it can be opened again afterwards.
    if (m_menu)
        m_menu->hide();
    d.show();
    hideDoubleUp();
    m_doubleUpStake = 0;
}

// ---- the player's buttons ---------------------------------------------------------------

void GameController::betClicked(int Index)
{
    if (Index < 1 || Index > 5 || m_reelClock.isEnabled() || !m_readyToPlay || m_countUpRemaining != 0)
        return;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i)
        s.betButtons[i]->setPicture(i == Index ? s.betSelectedPictures[i] : s.betPictures[i]);
    m_values.betPerLine = BetValues[Index];
    playGame();
}

void GameController::linesClicked(int Index)
{
    if (Index < 1 || Index > 5 || m_reelClock.isEnabled() || !m_readyToPlay)
        return;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i) {
        s.lineButtons[i]->setEnabled(i != Index);
        s.lineButtons[i]->setPicture(i == Index ? s.lineSelectedPictures[i] : s.linePictures[i]);
    }
    m_values.linesPlayed = LineChoices[Index];
    for (qint16 line = 1; line <= 10; ++line)
        s.linePlates[GameRules::markerIndex(line)]->setVisible(false);
    for (qint16 line = 1; line <= m_values.linesPlayed; ++line)
        s.linePlates[GameRules::markerIndex(line)]->setVisible(true);
    m_payLineMarkers.show(m_values.linesPlayed);
}

void GameController::autoPlayClicked()
{
    MainScreen &s = *m_screen;
    if (m_autoPlayOn) {
        m_autoPlayOn = false;
        s.autoPlayButton->setPicture(s.autoPlayPicture);
    } else {
        m_autoPlayOn = true;
        s.autoPlayButton->setPicture(s.autoPlayStopPicture);
        playGame();
    }
}

void GameController::scoreCardClicked()
{
    if (!m_readyToPlay || !m_services.view || m_scoreCardOpen)
        return;
    m_scoreCardOpen = true;
    // Composed once, from the live pay table, so the scorecard can never disagree with the rules.
    if (m_payTablePicture.isNull())
        m_payTablePicture = PayTablePicture::compose(m_services.art);
    {
        ScoreCard card(m_payTablePicture, m_services.view->logicalSize());
        card.exec(*m_services.view);
    }
    m_scoreCardOpen = false;
    requestRepaint();
}

void GameController::menuClicked()
{
    if (!m_readyToPlay)
        return;
    showPlayerMenu();
}

void GameController::quitClicked()
{
    if (!m_readyToPlay)
        return;
    m_screenSize.setLogicalSize(m_screenSize.savedWidth(), m_screenSize.savedHeight());
    m_keepPolling = false;
    m_idlePoll.stop();
    emit unloadAll();
}

// ---- Added for the keyboard (Left/Right); kept in one block to merge easily. ----

void GameController::chooseBet(int Index)
{
    if (Index < 1 || Index > 5 || m_reelClock.isEnabled() || !m_readyToPlay || m_countUpRemaining != 0)
        return;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i)
        s.betButtons[i]->setPicture(i == Index ? s.betSelectedPictures[i] : s.betPictures[i]);
    m_values.betPerLine = BetValues[Index];
}
