// SPDX-License-Identifier: MIT
#include "cycle/form1.h"

#include "accounting/frmmenu.h"
#include "accounting/frmmeter.h"
#include "accounting/frmscorecard.h"
#include "accounting/gamescounter.h"
#include "accounting/paytablepicture.h"
#include "accounting/settingsstore.h"
#include "gamble/doubleup.h"
#include "presentation/artwork.h"
#include "presentation/highrescounter.h"
#include "presentation/stageitems.h"
#include "presentation/stageview.h"
#include "presentation/targetitem.h"
#include "rules/captionnumber.h"
#include "rules/gameinit.h"
#include "rules/randomsource.h"
#include "rules/soundrequest.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

// Runs the reel game from start-up to quit: takes the stake, spins five reels, pays the win and
// lets it be gambled. Form_Load builds the screen and reels and must run first, since the other
// handlers use m_screen. PlayGame enables the frame clock, pumpTick polls it, and OnTimer steps
// the reels and, once all have stopped, starts the pause that ends in DoOnEndOfGameAfterDelay.
// Balance, win and totals live in the label captions, read and written through number and
// setNumber. m_readyToPlay, the frame clock and m_countUpRemaining decide together when a new game
// may start.
Q_LOGGING_CATEGORY(lcFrames, "farrowind.frames", QtWarningMsg)

Form1::Form1(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_reels(services.random, services.sound, m_values.RowOrderMode)
    , m_scoring(m_values)
    , m_res(services.view)
    , m_reelTimer(services.counter, [this] { OnTimer(); })
{
    // These timers repeat, so the handlers for the repaint, the end of game and the count-up must
    // each stop their own. The low-stress poll runs from Form_Load until QuitCommandClick.
    m_lowStressPoll.setInterval(50);
    connect(&m_lowStressPoll, &QTimer::timeout, this, &Form1::LowStressPollTick);
    connect(&m_pump, &PreciseWake::woke, this, &Form1::pumpTick);
    m_repaintTimer.setInterval(20);
    connect(&m_repaintTimer, &QTimer::timeout, this, &Form1::RepaintTimerTick);
    m_tmrEndOfGame.setInterval(500);
    connect(&m_tmrEndOfGame, &QTimer::timeout, this, &Form1::tmrEndOfGameTick);
    m_tmrCountUpWins.setInterval(100);
    connect(&m_tmrCountUpWins, &QTimer::timeout, this, &Form1::tmrCountUpWinsTick);
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    // The second-copy check runs in main(), before this window exists.
    m_values.GameType = Globals::GameTypeCredits;
    // The size is saved before the change to 800 by 600, because QuitCommandClick puts the saved
    // size back.
    m_res.SaveResolution();
    m_res.SetResolution(800, 600);
    // The random source is seeded once, when the program creates it.
    m_autoPlayOn = false;

    // The screen must exist before SetGameType and InitGame, which reach its labels and buttons
    // through m_screen.
    m_screen = std::make_unique<MainScreen>(m_services.art, m_res.ScreenWidth(), m_res.ScreenHeight());
    SetGameType(0);
    InitGame();
    m_lowStressPoll.start();

    m_reelTimer.HighResTimerInit(10);

    MainScreen &s = *m_screen;
    for (qint16 line = 1; line <= 10; ++line)
        m_payLineMarkers.Add(line, s.imgPay[Globals::MarkerIndex(line)], s.imgPayEnabled[line], s.imgPayDisabled[line]);
    s.imgPay[Globals::MarkerIndex(1)]->setVisible(true);
    m_payLineMarkers.Arrange(0, 108, 384);
    m_payLineMarkers.Show(1);

    // Set only now that reels, buttons and markers exist. Until then no spin can start, even
    // though the poll above is already running.
    m_keepPolling = true;
    m_readyToPlay = true;

    if (m_services.view)
        m_services.view->showScene(s.scene());
    Form_Paint();
}

void Form1::InitGame()
{
    MainScreen &s = *m_screen;
    GameInit::SymbolPictures pictures;
    for (int symbol = 0; symbol < 7; ++symbol) {
        pictures.picSymbol[symbol] = m_services.art.symbol(symbol, Artwork::Backdrop::Gold);
        pictures.picSymbol2[symbol] = m_services.art.symbol(symbol, Artwork::Backdrop::Split);
        pictures.picSymbol3[symbol] = m_services.art.symbol(symbol, Artwork::Backdrop::Silver);
    }
    // The callback lets waiting events run while the reels are filled. The buttons are connected
    // further down, so a click arriving meanwhile has no handler yet.
    GameInit::InitReels(m_reels, pictures, [] { QCoreApplication::processEvents(); });

    // The win lines are drawn into the same image as the reels; the callback tells the item which
    // rectangle has changed.
    m_winLines = std::make_unique<WinLines>(s.Target->image(), [this](const QRect &r) { m_screen->Target->changed(r); });

    for (int i = 1; i <= 5; ++i) {
        connect(s.cmdBet[i], &PictureButton::clicked, this, [this, i] { cmdBetClick(i); });
        connect(s.cmdPlayLines[i], &PictureButton::clicked, this, [this, i] { cmdPlayLinesClick(i); });
    }
    connect(s.AutoPlay, &PictureButton::clicked, this, &Form1::AutoPlayClick);
    connect(s.cmdScoreCard, &PictureButton::clicked, this, &Form1::cmdScoreCardClick);
    connect(s.Command2, &PictureButton::clicked, this, &Form1::Command2Click);
    connect(s.cmdDoubleUp, &PictureButton::clicked, this, &Form1::cmdDoubleUpClick);
    connect(s.QuitCommand, &PictureButton::clicked, this, &Form1::QuitCommandClick);

    // One line and a bet of one match the single plate and marker that Form_Load shows.
    m_values.LinesPlayed = 1;
    m_values.BetPerLine = 1;
}

// ---- captions -------------------------------------------------------------------------

qint64 Form1::number(const TextLabel *label)
{
    // The caption is the figure itself, with no separate variable behind it, so text written to
    // these labels has to stay readable as a number.
    return CaptionNumber::toInt64(CaptionNumber::value(label->text()));
}

void Form1::setNumber(TextLabel *label, qint64 value)
{
    label->setText(CaptionNumber::text(value));
}

QString Form1::balanceText() const
{
    // This label has two uses: the credit balance in the credits type, and the sum of the stakes
    // in the percent type.
    return m_screen->played->text();
}

void Form1::setBalanceText(const QString &text)
{
    m_screen->played->setText(text);
}

QString Form1::pendingWinText() const
{
    return m_screen->lblWonValue->text();
}

void Form1::setPendingWinText(const QString &text)
{
    m_screen->lblWonValue->setText(text);
}

void Form1::hideDoubleUp()
{
    m_screen->cmdDoubleUp->setVisible(false);
}

void Form1::SetGameType(qint16 type)
{
    MainScreen &s = *m_screen;
    // All five figures go to zero, even when the type stays the same, so a balance that is to be
    // kept has to be written back afterwards.
    for (TextLabel *label : {s.lblBetValue, s.lblWonValue, s.played, s.scored, s.percent})
        label->setText(QStringLiteral("0"));
    // A type other than percent counts as credits, so an unknown number still gives a consistent
    // set of labels.
    const bool percentType = type == Globals::GameTypePercent;
    m_values.GameType = percentType ? Globals::GameTypePercent : Globals::GameTypeCredits;
    s.Label5->setText(percentType ? QStringLiteral("Played") : QStringLiteral("Credits"));
    for (TextLabel *label : {s.Label8, s.scored, s.Label9, s.percent, s.Label1})
        label->setVisible(percentType);
}

// ---- accounting and other windows ------------------------------------------------------

frmMeter &Form1::meters()
{
    if (!m_meters)
        m_meters = std::make_unique<frmMeter>(m_services.store, m_services.view);
    return *m_meters;
}

frmMenu &Form1::menu()
{
    if (!m_menu)
        m_menu = std::make_unique<frmMenu>(*this, [this]() -> frmMeter & { return meters(); }, m_services.view);
    return *m_menu;
}

bool Form1::menuShown() const
{
    // Looks at the pointer and does not call menu(), which would create the menu just to answer
    // the question.
    return m_menu && m_menu->isVisible();
}

doubleUp &Form1::gamble()
{
    // The view is dereferenced here, so this must not be called without one; cmdDoubleUpClick
    // tests for it first.
    if (!m_doubleUp)
        m_doubleUp = std::make_unique<doubleUp>(*this, *m_services.view, m_services.art, m_services.sound,
                                                m_services.random, m_services.counter);
    return *m_doubleUp;
}

void Form1::showPlayerMenu()
{
    frmMenu &m = menu();
    m.show();
    m.raise();
    m.activateWindow();
}

void Form1::showMainScreen()
{
    if (m_services.view)
        m_services.view->showScene(m_screen->scene());
    Form_Paint();
}

// ---- playing a game --------------------------------------------------------------------

void Form1::PlayGame()
{
    // While a win is being gambled its amount is not settled: collecting it, or starting a
    // game that would collect it, would pay it on top of what the double-up hands back.
    if (m_doubleUp && m_doubleUp->isShown())
        return;
    MainScreen &s = *m_screen;
    const qint32 stake = m_values.stake();
    if (m_values.GameType == Globals::GameTypeCredits) {
        // The balance is a 32-bit figure: as much of the win as would carry it past the top
        // stays pending, to be collected once stakes have made room or paid by the take-out.
        const qint64 pending = number(s.lblWonValue);
        const qint64 balance = number(s.played);
        // With a balance of 2147483600 and a pending win of 100 there is room for 47, so 47 is
        // collected and 53 stays in the win label. The lower bound of 0 keeps a balance already at
        // the top from giving a negative amount.
        const qint64 won = qMin(pending, qMax<qint64>(0, std::numeric_limits<qint32>::max() - balance));
        setNumber(s.played, balance + won);
        meters().AddToCreditsWon(won);
        setNumber(s.lblWonValue, pending - won);
        // The win is in the balance now; staking it in the double-up would pay it twice.
        hideDoubleUp();
        m_doubUpStake = 0;
        // The caption is read again because the win has just been added: a balance of 3 and a win
        // of 10 cover a stake of 5. If it still falls short, autoplay goes off, or the poll would
        // open the menu again on each tick.
        if (number(s.played) < stake) {
            showPlayerMenu();
            m_autoPlayOn = false;
            s.AutoPlay->setPicture(s.imgAutoPlay);
            return;
        }
    }
    // In the credits type the win has been collected by this point, so a call during the count-up
    // moves it to the balance although no new game starts.
    if (m_reelTimer.Enabled() || m_countUpRemaining != 0 || !m_readyToPlay)
        return;

    hideDoubleUp();
    GamesCounter::CountGame(m_services.store);
    m_readyToPlay = false;
    s.lblWonValue->setVisible(false);
    setNumber(s.lblBetValue, stake);
    if (m_values.GameType == Globals::GameTypePercent) {
        setNumber(s.played, number(s.played) + stake);
    } else {
        setNumber(s.played, number(s.played) - stake);
        meters().AddToCreditsPlayed(stake);
    }
    UpdatePercent();
    m_winLines->EraseAllWinLines();
    m_tmrCountUpWins.stop();
    // Start symbols run from 1 to 20 as long as next() stays below 1: a draw of 0.37 gives 7.4,
    // cut to 7, plus 1 makes 8.
    for (int k = 1; k <= 5; ++k)
        m_reels(k).setStartSymbol(qint16(std::floor(m_services.random.next() * 20) + 1));
    m_values.RowOrderMode = 1;
    // The lengths grow by 8 from reel to reel, 18 up to 50, so the reels have ever further to run
    // from left to right.
    for (int k = 1; k <= 5; ++k)
        m_reels(k).setSymbolsToAnimate(SpinLengths[k]);
    m_screen->Target->setFastScaling(true);
    m_reelTimer.setEnabled(true);
    qCDebug(lcFrames) << "start" << m_services.counter.count();
    startPump();
}

void Form1::LowStressPollTick()
{
    // A fallback for the pump: if the clock is on but no wake is pending, the next poll gets the
    // spin moving again.
    if (m_reelTimer.Enabled() && m_keepPolling)
        startPump();
    if (m_autoPlayOn && !m_reelTimer.Enabled() && m_countUpRemaining == 0 && m_readyToPlay)
        PlayGame();
}

void Form1::startPump()
{
    // One pending wake is enough. PlayGame and the poll can both ask during a spin without
    // doubling the polling.
    if (!m_pump.isPending())
        m_pump.wakeAfter(0);
}

void Form1::pumpTick()
{
    if (!m_reelTimer.Enabled() || !m_keepPolling)
        return;
    m_reelTimer.PollTimer();
    // PollTimer can run OnTimer, which switches the clock off when the last reel stops, so the
    // state is tested again before another wake is set.
    if (!m_reelTimer.Enabled() || !m_keepPolling)
        return;
    // Sleep in the event loop until the next step is due, so the frame clock is polled about
    // once per step and never in a busy loop.
    qint64 frequency = 0;
    m_services.counter.frequency(frequency);
    const qint64 counts = m_reelTimer.countsUntilDue();
    // The division rounds up, so the wake does not come just before the step is due: 1 count at
    // 3,000,000 per second is 333.3 ns and becomes 334. The wait is capped at 10 ms, and is 1 ms
    // if no frequency is known.
    const qint64 ns = frequency > 0 ? qMin<qint64>(10'000'000, (counts * 1'000'000'000 + frequency - 1) / frequency) : 1'000'000;
    m_pump.wakeAfter(ns);
}

void Form1::OnTimer()
{
    qCDebug(lcFrames) << "step" << m_services.counter.count();
    // A reel handed a null surface steps exactly as it would while drawing.
    QImage undrawn;
    QImage &target = m_drawReels ? m_screen->Target->image() : undrawn;
    bool moving = false;
    for (int k = 1; k <= 5; ++k) {
        RollClass &reel = m_reels(k);
        const bool drew = m_drawReels && reel.SymbolsToAnimate() > 0;
        // Animate stands on the left of the || so that it runs for each reel. The other way round,
        // the first moving reel would keep the later ones from stepping.
        moving = reel.Animate(target) || moving;
        if (drew)
            m_screen->Target->changed(reel.windowRect());
    }
    if (moving)
        return;
    m_reelTimer.setEnabled(false);
    qCDebug(lcFrames) << "stopped" << m_services.counter.count();
    m_screen->Target->setFastScaling(false);
    // ReelsStopped
    m_doubUpStake = m_scoring.Evaluate(m_reels);
    // m_readyToPlay stays false during this half second, so no new game can start before the win
    // is worked out.
    m_tmrEndOfGame.start();
}

void Form1::Form_Paint()
{
    // A request made while one is waiting starts the 20 ms afresh, so a burst of requests ends in
    // one repaint.
    m_repaintTimer.start();
}

void Form1::RepaintTimerTick()
{
    m_repaintTimer.stop();
    QImage &target = m_screen->Target->image();
    // Reels first, win lines second: both go into the same image, and a reel painted later would
    // cover the strokes.
    for (int k = 1; k <= 5; ++k)
        m_reels(k).repaint(target);
    m_winLines->RedrawWinLines();
    m_screen->Target->changed(target.rect());
}

// ---- end of game and count-up ---------------------------------------------------------

void Form1::tmrEndOfGameTick()
{
    m_tmrEndOfGame.stop();
    DoOnEndOfGameAfterDelay();
}

void Form1::DoOnEndOfGameAfterDelay()
{
    MainScreen &s = *m_screen;
    qint32 win = 0;
    for (qint16 line = 1; line <= m_values.LinesPlayed && line <= 10; ++line) {
        // A line win is stored per unit bet: 20 on a line at a bet of 5 adds 100.
        win += qint32(m_values.LineWins[line]) * m_values.BetPerLine;
        if (m_values.LineWins[line] != 0)
            m_winLines->DrawWinLine(line);
    }
    if (win > 0) {
        if (m_services.sound)
            m_services.sound->playSound(WinSound, false);
        // The scored total grows step by step, while the win label below shows the whole amount at
        // once. PlayGame waits until the count has run out.
        CountUpWins(win);
        setNumber(s.lblWonValue, win);
        s.lblWonValue->setVisible(true);
    }
    OfferDoubleUp();
    m_readyToPlay = true;
}

void Form1::OfferDoubleUp()
{
    m_screen->cmdDoubleUp->setVisible(m_doubUpStake > 0);
}

void Form1::CountUpWins(qint32 Credits)
{
    m_countUpRemaining = Credits;
    // A tenth of the win per tick: 200 credits go up by 20 in ten ticks, about one second. Very
    // small wins use a step of 1, since a step of 0 would never finish.
    m_countUpStep = CaptionNumber::toInt32(Credits / 10.0);
    if (m_countUpStep < 1)
        m_countUpStep = 1;
    m_tmrCountUpWins.start();
}

void Form1::tmrCountUpWinsTick()
{
    // The end is noticed one tick after the last step, and only then is the percent worked out
    // from the full total.
    if (m_countUpRemaining == 0) {
        m_tmrCountUpWins.stop();
        UpdatePercent();
        return;
    }
    // With 5 left and a step of 20 the step becomes 5, so the count lands exactly on zero, which
    // the test above relies on.
    if (m_countUpRemaining < m_countUpStep)
        m_countUpStep = m_countUpRemaining;
    setNumber(m_screen->scored, number(m_screen->scored) + m_countUpStep);
    m_countUpRemaining -= m_countUpStep;
}

void Form1::UpdatePercent()
{
    const qint64 scored = number(m_screen->scored);
    const qint64 played = number(m_screen->played);
    // With nothing played the quotient has no value; the shown percent stays as it was.
    if (m_values.GameType != Globals::GameTypePercent || scored == 0 || played == 0)
        return;
    // Scored 90 on played 120 shows 75.
    m_screen->percent->setText(CaptionNumber::text(double(scored) / double(played) * 100.0));
}

void Form1::cmdDoubleUpClick()
{
    MainScreen &s = *m_screen;
    if (!s.cmdDoubleUp->isVisible() || !m_services.view)
        return;
    const qint32 stake = m_doubUpStake;
    // The amount leaves the scored total while it is at risk. If the count-up is still running,
    // its remaining ticks go on adding their part.
    setNumber(s.scored, number(s.scored) - stake);
    setNumber(s.lblWonValue, stake);
    doubleUp &d = gamble();
    d.setAmountBet(CaptionNumber::text(qint64(stake)));
    // The menu's take-out would pay the win being gambled; it can be opened again afterwards.
    if (m_menu)
        m_menu->hide();
    d.show();
    // Hiding the button and clearing the stake makes the offer good for one use, so the same win
    // cannot be gambled twice.
    hideDoubleUp();
    m_doubUpStake = 0;
}

// ---- the player's buttons ---------------------------------------------------------------

void Form1::cmdBetClick(int Index)
{
    if (Index < 1 || Index > 5 || m_reelTimer.Enabled() || !m_readyToPlay || m_countUpRemaining != 0)
        return;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i)
        s.cmdBet[i]->setPicture(i == Index ? s.imgBetSel[i] : s.imgBet[i]);
    m_values.BetPerLine = BetValues[Index];
    PlayGame();
}

void Form1::cmdPlayLinesClick(int Index)
{
    if (Index < 1 || Index > 5 || m_reelTimer.Enabled() || !m_readyToPlay)
        return;
    MainScreen &s = *m_screen;
    for (int i = 1; i <= 5; ++i) {
        // The chosen button is disabled, so a second click on the same choice does nothing.
        s.cmdPlayLines[i]->setEnabled(i != Index);
        s.cmdPlayLines[i]->setPicture(i == Index ? s.imgLinesSel[i] : s.imgLines[i]);
    }
    m_values.LinesPlayed = LineChoices[Index];
    for (qint16 line = 1; line <= 10; ++line)
        s.imgPay[Globals::MarkerIndex(line)]->setVisible(false);
    for (qint16 line = 1; line <= m_values.LinesPlayed; ++line)
        s.imgPay[Globals::MarkerIndex(line)]->setVisible(true);
    m_payLineMarkers.Show(m_values.LinesPlayed);
}

void Form1::AutoPlayClick()
{
    MainScreen &s = *m_screen;
    if (m_autoPlayOn) {
        // A game already spinning runs to its end; only the next one is not started.
        m_autoPlayOn = false;
        s.AutoPlay->setPicture(s.imgAutoPlay);
    } else {
        m_autoPlayOn = true;
        s.AutoPlay->setPicture(s.imgAutoPlayStop);
        // The flag is set before this call because PlayGame clears it when the balance is too low.
        // Later games are started by LowStressPollTick.
        PlayGame();
    }
}

void Form1::cmdScoreCardClick()
{
    if (!m_readyToPlay || !m_services.view || m_scoreCardOpen)
        return;
    // Stays set until exec returns, so another click while the card is open is ignored.
    m_scoreCardOpen = true;
    // Composed once, from the live pay table, so the scorecard can never disagree with the rules.
    if (m_payTablePicture.isNull())
        m_payTablePicture = PayTablePicture::compose(m_services.art);
    {
        frmScoreCard card(m_payTablePicture, m_services.view->logicalSize());
        card.exec(*m_services.view);
    }
    m_scoreCardOpen = false;
    Form_Paint();
}

void Form1::Command2Click()
{
    if (!m_readyToPlay)
        return;
    showPlayerMenu();
}

void Form1::QuitCommandClick()
{
    if (!m_readyToPlay)
        return;
    // The saved size goes back before the signal, since unloadAll asks for the windows to close.
    m_res.SetResolution(m_res.SavedWidth(), m_res.SavedHeight());
    m_keepPolling = false;
    m_lowStressPoll.stop();
    emit unloadAll();
}
