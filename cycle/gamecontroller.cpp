// SPDX-License-Identifier: MIT
#include "cycle/gamecontroller.h"

#include "accounting/playermenu.h"
#include "accounting/creditmeters.h"
#include "accounting/meterswindow.h"
#include "accounting/gamehistorydialog.h"
#include "cycle/gamerecall.h"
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

#include <algorithm>
#include <cmath>
#include <limits>

// Drives the reel game and keeps the screen in step with it, while MachineState holds the figures
// and phase and m_accounts carries out the changes to them. A change in the machine signals
// showMachine, which rewrites the labels and buttons. playGame draws the stops, stores the game
// and calls spinFrom; pumpTick and stepReels run the reels, and a pause leads to endGame. start
// must come before the other handlers, because it makes the screen and win lines they use. It also
// asks for an interrupted game, which is spun through the same path.
Q_LOGGING_CATEGORY(lcFrames, "farrowind.frames", QtWarningMsg)

GameController::GameController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_accounts(m_machine, services.store, [this]() -> CreditMeters & { return meters(); })
    , m_reels(services.random, services.sound, m_machine.values().rowOrderMode)
    , m_scoring(m_machine.values())
    , m_screenSize(services.view)
    , m_reelClock(services.counter, [this] { stepReels(); })
{
    // The idle poll, repaint, end pause and count-up timers repeat until stopped by hand. Only the
    // notice timer further down is single-shot.
    m_idlePoll.setInterval(50);
    connect(&m_idlePoll, &QTimer::timeout, this, &GameController::idlePollTick);
    connect(&m_pump, &PreciseWake::woke, this, &GameController::pumpTick);
    m_repaintTimer.setInterval(20);
    connect(&m_repaintTimer, &QTimer::timeout, this, &GameController::repaintNow);
    m_endPause.setInterval(500);
    connect(&m_endPause, &QTimer::timeout, this, &GameController::endPauseElapsed);
    m_countUpTimer.setInterval(100);
    connect(&m_countUpTimer, &QTimer::timeout, this, &GameController::countUpTick);
    // With this connection, code that changes the machine does not touch the labels itself.
    connect(&m_machine, &MachineState::changed, this, &GameController::showMachine);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(NoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { m_screen->notice->setVisible(false); });
}

GameController::~GameController() = default;

void GameController::start()
{
    // The second-copy check runs in main(), before this window exists.
    m_screenSize.saveDesktopSize();
    // The order matters: quitClicked returns to the size saved on the line before.
    m_screenSize.setLogicalSize(800, 600);
    // The random source is seeded once, when the program creates it.
    m_machine.setAutoPlay(false);

    m_screen = std::make_unique<MainScreen>(m_services.art, m_screenSize.screenWidth(), m_screenSize.screenHeight());
    m_machine.setGameType(0); // the stored type comes back once the screen is up
    initGame();
    m_idlePoll.start();

    m_reelClock.setInterval(10);

    MainScreen &s = *m_screen;
    for (qint16 line = 1; line <= 10; ++line)
        m_payLineMarkers.add(line, s.linePlates[GameRules::markerIndex(line)], s.platePictures[line], s.plateOffPictures[line]);
    s.linePlates[GameRules::markerIndex(1)]->setVisible(true);
    m_payLineMarkers.arrange(0, 108, 384);
    m_payLineMarkers.show(1);

    // Polling must be allowed and the phase be Idle before recoverLastRun, which may start a spin
    // at once. With m_keepPolling false, pumpTick would return without stepping the reels.
    m_keepPolling = true;
    m_machine.setPhase(MachineState::Phase::Idle);
    recoverLastRun();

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
    // Events may run during the fill. The phase is not yet set to Idle by start, and the buttons
    // have no handlers until further down.
    ReelStrips::fillReels(m_reels, pictures, [] { QCoreApplication::processEvents(); });

    m_winLines = std::make_unique<WinLineStrokes>(s.reelWindow->image(), [this](const QRect &r) { m_screen->reelWindow->changed(r); });
    m_winLines->setErasedHandler([this](qint16 line) { m_screen->reelWindow->strokeErased(line); });
    // The screen draws the same strips and strokes from pictures at its own pixel size.
    const Artwork *art = &m_services.art;
    // The function outlives this method, so it copies the pointer to the artwork and takes no
    // reference to a local. Reels 1 and 2 use the gold backdrop, 3 the split one, 4 and 5 the
    // silver, matching the backdrops loaded above.
    s.reelWindow->setReels(&m_reels, [art](int reel, qint16 symbol, const QSize &size) {
        const Artwork::Backdrop backdrop = reel <= 2 ? Artwork::Backdrop::Gold
            : reel == 3                             ? Artwork::Backdrop::Split
                                                    : Artwork::Backdrop::Silver;
        return art->symbol(symbol, backdrop, size);
    });
    // The item gets a plain pointer; m_winLines stays the owner and must not be replaced while the
    // item uses it.
    s.reelWindow->setWinLines(m_winLines.get());

    for (int i = 1; i <= 5; ++i) {
        connect(s.betButtons[i], &PictureButton::clicked, this, [this, i] { betClicked(i); });
        connect(s.lineButtons[i], &PictureButton::clicked, this, [this, i] { linesClicked(i); });
    }
    connect(s.autoPlayButton, &PictureButton::clicked, this, &GameController::autoPlayClicked);
    connect(s.scoreCardButton, &PictureButton::clicked, this, &GameController::scoreCardClicked);
    connect(s.menuButton, &PictureButton::clicked, this, &GameController::menuClicked);
    connect(s.doubleUpButton, &PictureButton::clicked, this, &GameController::doubleUpClicked);
    connect(s.quitButton, &PictureButton::clicked, this, &GameController::quitClicked);

    m_machine.setLines(1);
    m_machine.setBet(1);
    // Called directly, so the first picture does not depend on the two setters having signalled a
    // change.
    showMachine();
}

// ---- the machine's figures on the screen ----------------------------------------------

void GameController::showMachine()
{
    // The machine can signal before start has made the screen, for example when start first sets
    // autoplay; such changes are picked up by the next call.
    if (!m_screen)
        return;
    MainScreen &s = *m_screen;
    const MachineState &m = m_machine;
    const bool percentType = !m.isCredits();
    s.stakeValue->setText(CaptionNumber::text(qint64(m.lastStake())));
    s.winValue->setText(CaptionNumber::text(m.uncollectedWin()));
    s.winValue->setVisible(m.winShown());
    s.balanceTitle->setText(percentType ? QStringLiteral("Played") : QStringLiteral("Credits"));
    // One label serves both types: the total played in the percent type, the balance in the
    // credits type.
    s.balanceValue->setText(CaptionNumber::text(percentType ? m.played() : m.balance()));
    s.returnValue->setText(CaptionNumber::text(m.returned()));
    s.percentValue->setText(CaptionNumber::text(m.percent()));
    for (TextLabel *label : {s.returnTitle, s.returnValue, s.percentTitle, s.percentValue, s.percentSign})
        label->setVisible(percentType);
    s.doubleUpButton->setVisible(m.doubleUpOffered());
    // The picture follows the machine's flag, so autoplay switched off inside playGame also resets
    // the button.
    s.autoPlayButton->setPicture(m.autoPlayOn() ? s.autoPlayStopPicture : s.autoPlayPicture);
}

bool GameController::setGameType(qint16 type)
{
    return m_accounts.switchGameType(type);
}

// ---- accounting and other windows ------------------------------------------------------

CreditMeters &GameController::meters()
{
    // The meters are separate from their window, so accounting can use them without a window being
    // made.
    if (!m_meters)
        m_meters = std::make_unique<CreditMeters>(m_services.store);
    return *m_meters;
}

MetersWindow &GameController::metersWindow()
{
    if (!m_metersWindow)
        m_metersWindow = std::make_unique<MetersWindow>(meters(), m_services.view);
    return *m_metersWindow;
}

PlayerMenu &GameController::menu()
{
    // The signal is connected inside this block, once per menu. Outside it, each call would add a
    // connection and one request would open the history several times.
    if (!m_menu) {
        m_menu = std::make_unique<PlayerMenu>(m_accounts, [this]() -> MetersWindow & { return metersWindow(); }, m_services.view);
        connect(m_menu.get(), &PlayerMenu::gameHistoryRequested, this, &GameController::showGameHistory);
    }
    return *m_menu;
}

bool GameController::menuShown() const
{
    return m_menu && m_menu->isVisible();
}

DoubleUpScreen &GameController::doubleUpScreen()
{
    // Asking for the screen creates it and needs a view, so code that only wants to know whether a
    // gamble is running should not call this first.
    if (!m_doubleUp)
        m_doubleUp = std::make_unique<DoubleUpScreen>(*this, *m_services.view, m_services.art, m_services.sound,
                                                m_services.random, m_services.counter);
    return *m_doubleUp;
}

void GameController::showGameHistory()
{
    if (!m_history) {
        m_history = std::make_unique<GameHistoryDialog>(
            [this](const GameRecord &record) { return GameRecall::reelWindow(m_services.art, record); },
            m_services.view);
    }
    // The dialog is kept between openings, so the records are handed over each time to include
    // games played since.
    m_history->setRecords(m_accounts.history());
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void GameController::showPlayerMenu()
{
    PlayerMenu &m = menu();
    // The type in play may have been chosen before the menu was first made.
    m.showGameType(m_machine.gameType());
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
    if (m_machine.gambling())
        return;
    const qint32 stake = m_machine.values().stake();
    if (m_machine.isCredits()) {
        // The win is collected before the balance is compared with the stake, so a balance of 3
        // with a win of 10 can pay for a stake of 5.
        m_accounts.collectWin();
        if (m_machine.balance() < stake) {
            showPlayerMenu();
            // Without this, autoplay would come back through idlePollTick and open the menu again
            // and again.
            m_machine.setAutoPlay(false);
            return;
        }
    }
    // This test comes after the collection, so a call that is refused here may still have moved
    // the win to the balance.
    if (m_reelClock.isEnabled() || !m_machine.canStartGame())
        return;

    GameInFlight game;
    game.stake = stake;
    game.lines = m_machine.values().linesPlayed;
    game.bet = m_machine.values().betPerLine;
    // Reels count from 1 and the stored array from 0, hence k - 1. While next() stays below 1 the
    // stops run from 1 to 20: a draw of 0.95 gives 19, plus 1 makes 20.
    for (int k = 1; k <= 5; ++k)
        game.stops[k - 1] = qint16(std::floor(m_services.random.next() * 20) + 1);
    // Stored with its stops before a reel moves, so a game cut off can be spun again.
    m_accounts.startGame(game);
    qCDebug(lcFrames) << "start" << m_services.counter.count();
    spinFrom(game.stops);
}

// Shared by a new game and a resumed one. It draws no random numbers and takes no stake, so the
// caller must have stored or resumed the game and passes the stops in.
void GameController::spinFrom(const std::array<qint16, 5> &stops)
{
    m_winLines->eraseAllWinLines();
    m_countUpTimer.stop();
    for (int k = 1; k <= 5; ++k)
        m_reels(k).setStartSymbol(stops[k - 1]);
    m_machine.values().rowOrderMode = 1;
    for (int k = 1; k <= 5; ++k)
        m_reels(k).setSymbolsToAnimate(SpinLengths[k]);
    m_reelClock.setEnabled(true);
    // Starts the first step now, without waiting up to 50 ms for the idle poll.
    startPump();
}

void GameController::idlePollTick()
{
    // Restarts the pump if a spin is on and no wake is pending; otherwise startPump leaves things
    // as they are.
    if (m_reelClock.isEnabled() && m_keepPolling)
        startPump();
    // This starts the autoplay games after the first one, and canStartGame holds them back until
    // the machine allows it.
    if (m_machine.autoPlayOn() && !m_reelClock.isEnabled() && m_machine.canStartGame())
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
    // poll can call stepReels, which disables the clock after the last step. Without this second
    // test one more wake would be set for a spin that is over.
    if (!m_reelClock.isEnabled() || !m_keepPolling)
        return;
    // Sleep in the event loop until the next step is due, so the frame clock is polled about
    // once per step and never in a busy loop.
    qint64 frequency = 0;
    m_services.counter.frequency(frequency);
    const qint64 counts = m_reelClock.countsUntilDue();
    // Counts become nanoseconds, rounded up so the wake is not early: 25,000 counts at 10,000,000
    // per second are 2,500,000 ns. The limit of 10 ms bounds the sleep, and 1 ms is used when the
    // frequency is 0.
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
        // Read before animate, so that what the step leaves in the count does not decide whether
        // the window is reported as changed.
        const bool drew = m_drawReels && reel.symbolsToAnimate() > 0;
        // animate has to be the left operand: with moving first, || would skip the remaining reels
        // as soon as one was still turning.
        moving = reel.animate(target) || moving;
        if (drew)
            m_screen->reelWindow->changed(reel.windowRect());
    }
    if (moving)
        return;
    m_reelClock.setEnabled(false);
    qCDebug(lcFrames) << "stopped" << m_services.counter.count();
    // ReelsStopped
    m_machine.reelsStopped(m_scoring.evaluate(m_reels));
    // The result is already with the machine, but endGame pays it and draws its lines only after
    // this pause.
    m_endPause.start();
}

void GameController::requestRepaint()
{
    // Requests while one is pending join it; restarting the timer would put it off for ever
    // under a stream of requests.
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

void GameController::repaintNow()
{
    m_repaintTimer.stop();
    QImage &target = m_screen->reelWindow->image();
    // The order is reels, then strokes, since both share one image and the strokes must end up on
    // top. The whole area is reported as changed at the end.
    for (int k = 1; k <= 5; ++k)
        m_reels(k).repaint(target);
    m_screen->reelWindow->reelsRepainted();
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
    const GameValues &v = m_machine.values();
    qint32 win = 0;
    std::array<qint32, 10> lineWins {};
    for (qint16 line = 1; line <= v.linesPlayed && line <= 10; ++line) {
        lineWins[line - 1] = qint32(v.lineWins[line]) * v.betPerLine;
        win += lineWins[line - 1];
        if (v.lineWins[line] != 0)
            m_winLines->drawWinLine(line);
    }
    if (win > 0 && m_services.sound)
        m_services.sound->playSound(WinSound, false);
    // The accounts get the total and the amounts per line even for a game without a win, so each
    // game is closed. The timer starts afterwards because the count it drives belongs to the
    // machine.
    m_accounts.endGame(win, lineWins);
    if (win > 0)
        m_countUpTimer.start();
}

void GameController::startCountUp(qint32 credits)
{
    m_machine.startCountUp(credits);
    m_countUpTimer.start();
}

void GameController::countUpTick()
{
    // The machine does the counting and returns false once there is nothing left; the timer only
    // sets the pace.
    if (!m_machine.countUpTick())
        m_countUpTimer.stop();
}

void GameController::doubleUpClicked()
{
    // The view is tested here because doubleUpScreen dereferences it.
    if (!m_machine.canTakeDoubleUp() || !m_services.view)
        return;
    DoubleUpScreen &d = doubleUpScreen();
    // beginDoubleUp both opens the gamble in the accounts and gives the amount, so it must run
    // once per gamble and before the screen is shown.
    d.setAmount(m_accounts.beginDoubleUp());
    // The menu's take-out would pay the win being gambled; it can be opened again afterwards.
    if (m_menu)
        m_menu->hide();
    d.show();
}

void GameController::doubleUpEnded(qint32 amount)
{
    m_accounts.endDoubleUp(amount);
    // Started whatever the amount; with nothing to count, countUpTick stops the timer again.
    m_countUpTimer.start();
}

void GameController::guessSettled(const QString &guess, const QString &card, qint32 amountAfter)
{
    m_accounts.gambleGuessed(guess, card, amountAfter);
}

// ---- what the last run left -----------------------------------------------------------

void GameController::recoverLastRun()
{
    const MachineAccounts::Recovered found = m_accounts.recover();
    if (found.game) {
        // Turns a stored value back into its button number. The search starts at entry 1 because
        // buttons are numbered from 1, so a match in the third button's entry gives 3. The value
        // has to be one of the choices.
        const auto index = [](const auto &choices, int value) {
            return int(std::find(choices.begin() + 1, choices.end(), value) - choices.begin());
        };
        markLines(index(LineChoices, found.game->lines));
        markBet(index(BetValues, found.game->bet));
        // The two calls above only change what the screen shows; the stored game itself goes to
        // the accounts here, before the reels start.
        m_accounts.resumeGame(*found.game);
        qCDebug(lcFrames) << "resume" << m_services.counter.count();
        // The stored stops are used again, with no new draw, so the interrupted game is spun from
        // the same positions.
        spinFrom(found.game->stops);
        showNotice(QStringLiteral("An interrupted game was completed"));
    } else if (found.gambleSettled) {
        showNotice(QStringLiteral("An interrupted double-up was taken"));
    }
}

void GameController::showNotice(const QString &text)
{
    // A second notice replaces the text and restarts the timer, so it gets its full time.
    TextLabel *notice = m_screen->notice;
    notice->setText(text);
    notice->setVisible(true);
    // It goes by itself: play never waits for it.
    m_noticeTimer.start();
}

// ---- the player's buttons ---------------------------------------------------------------

void GameController::betClicked(int Index)
{
    if (Index < 1 || Index > 5 || m_reelClock.isEnabled() || !m_machine.canChooseBet())
        return;
    // The bet is set first, since playGame reads the stake from the machine.
    chooseBet(Index);
    playGame();
}

void GameController::markBet(int index)
{
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i)
        s.betButtons[i]->setPicture(i == index ? s.betSelectedPictures[i] : s.betPictures[i]);
}

void GameController::linesClicked(int Index)
{
    if (Index < 1 || Index > 5 || m_reelClock.isEnabled() || !m_machine.canChooseLines())
        return;
    m_machine.setLines(LineChoices[Index]);
    markLines(Index);
}

void GameController::markLines(int index)
{
    // Works from the index and not from the machine, so recoverLastRun can use it too. The index
    // must be from 1 to 5, as it is not tested here.
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i) {
        s.lineButtons[i]->setEnabled(i != index);
        s.lineButtons[i]->setPicture(i == index ? s.lineSelectedPictures[i] : s.linePictures[i]);
    }
    const qint16 lines = LineChoices[index];
    // Clearing all ten plates first removes those left over from a larger choice.
    for (qint16 line = 1; line <= 10; ++line)
        s.linePlates[GameRules::markerIndex(line)]->setVisible(false);
    for (qint16 line = 1; line <= lines; ++line)
        s.linePlates[GameRules::markerIndex(line)]->setVisible(true);
    m_payLineMarkers.show(lines);
}

void GameController::autoPlayClicked()
{
    if (m_machine.autoPlayOn()) {
        m_machine.setAutoPlay(false);
    } else {
        // Switched on before playGame, which may switch it off again if the balance is too low;
        // the other order would leave it on.
        m_machine.setAutoPlay(true);
        playGame();
    }
}

void GameController::scoreCardClicked()
{
    if (!m_machine.canOpenWindows() || !m_services.view || m_scoreCardOpen)
        return;
    // Set for as long as exec runs. It blocks a second card, and CloseGuard reads it to tell the
    // card's scene from the double-up's.
    m_scoreCardOpen = true;
    // Composed once, from the live pay table, so the scorecard can never disagree with the rules.
    if (m_payTablePicture.isNull())
        m_payTablePicture = PayTablePicture::compose(m_services.art);
    {
        ScoreCard card(m_payTablePicture, m_services.view->logicalSize(), nullptr,
                       [this](const QPixmap &, const QSize &size) {
                           // The last picture is kept and composed again only when a different
                           // size is asked for.
                           if (m_payTableOnScreen.size() != size)
                               m_payTableOnScreen = QPixmap::fromImage(PayTablePicture::compose(m_services.art, size));
                           return m_payTableOnScreen;
                       });
        card.exec(*m_services.view);
    }
    m_scoreCardOpen = false;
    requestRepaint();
}

void GameController::menuClicked()
{
    if (!m_machine.canOpenWindows())
        return;
    showPlayerMenu();
}

void GameController::quitClicked()
{
    if (!m_machine.canQuit())
        return;
    // The desktop size returns before unloadAll is emitted, because CloseGuard answers that signal
    // by closing the windows and ending the program.
    m_screenSize.setLogicalSize(m_screenSize.savedWidth(), m_screenSize.savedHeight());
    m_keepPolling = false;
    m_idlePoll.stop();
    emit unloadAll();
}

// ---- Added for the keyboard (Left/Right); kept in one block to merge easily. ----

void GameController::chooseBet(int Index)
{
    // Tested here as well as in betClicked, because this can be called by itself to change the bet
    // without starting a game. Index 0 is refused, since buttons start at 1.
    if (Index < 1 || Index > 5 || m_reelClock.isEnabled() || !m_machine.canChooseBet())
        return;
    markBet(Index);
    m_machine.setBet(BetValues[Index]);
}
