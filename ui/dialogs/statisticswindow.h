// SPDX-License-Identifier: MIT
// The "Statistics" window: what the player's games came to, this session and all time,
// beside what the game returns on average at the lines played, and two plots of the session.
#pragma once

#include "machine/playfigures.h"

#include <QDialog>

#include <array>

class QLabel;
class StatisticsPlot;

// Object names for findChild: the figures as "session<Figure>" and "allTime<Figure>" labels,
// where <Figure> is Games, Played, Won, Return, ExpectedReturn, HitRate, ExpectedHitRate,
// BiggestWin, LongestDry, DoubleUp or Net; netPlot, returnPlot (StatisticsPlot);
// resetButton, closeButton. "Close" and Esc only hide it.
class StatisticsWindow : public QDialog
{
    Q_OBJECT
public:
    // The band the return should lie in 95 times in 100: z of the two-sided normal quantile.
    static constexpr double BandZ = 1.96;

    explicit StatisticsWindow(QWidget *parent = nullptr);

    // Fills in the figures and the plots; called again while the window is open, it shows
    // the new figures in place.
    void showFigures(const PlayFigures &session, const PlayFigures &allTime, const PlayHistory &sessionHistory);

    // Asks whether to reset the statistics, and says so through resetRequested() on Yes.
    void askReset();

signals:
    // The player confirmed "Reset statistics".
    void resetRequested();

private:
    enum class Figure {
        Games,
        Played,
        Won,
        Return,
        ExpectedReturn,
        HitRate,
        ExpectedHitRate,
        BiggestWin,
        LongestDry,
        DoubleUp,
        Net,
        Count
    };
    using Column = std::array<QLabel *, int(Figure::Count)>;

    static void showColumn(const Column &column, const PlayFigures &figures);
    void showNet(const PlayHistory &history);
    void showReturn(const PlayHistory &history);

    Column m_session {};
    Column m_allTime {};
    StatisticsPlot *m_netPlot;
    StatisticsPlot *m_returnPlot;
};
