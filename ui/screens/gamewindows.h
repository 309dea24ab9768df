// SPDX-License-Identifier: MIT
// The game's small windows, each made the first time it is needed: the Player Menu and the
// Meters, Game History, Statistics, Safer play and reality check windows. They show the
// session's state and change it only through its actions.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class Artwork;
class GameHistoryDialog;
class GameSession;
class MetersWindow;
class PlayerMenu;
class QWidget;
class RealityCheckDialog;
class SaferPlayDialog;
class StatisticsWindow;

class GameWindows : public QObject
{
    Q_OBJECT
public:
    // `quit` ends the program in order, as QUIT does: a break taken at a reality check.
    GameWindows(GameSession &session, const Artwork &art, QWidget *parent, std::function<void()> quit);
    ~GameWindows() override;

    // The menu's take-out would pay a win being gambled: it goes while the double-up runs.
    void hideMenu();
    void showPlayerMenu();

private:
    // The meters, loaded on first use; the "Meters" window only shows them.
    MetersWindow &metersWindow();
    PlayerMenu &menu();
    SaferPlayDialog &saferPlayDialog();
    RealityCheckDialog &realityCheckDialog();
    void showGameHistory();
    void showStatistics();
    void showFiguresInStatistics();
    void showSaferPlay();
    void showRealityCheck();
    // Game History over the reality check, which it must not hide.
    void showGameHistoryOverCheck();
    GameHistoryDialog *newGameHistory(QWidget *parent);
    void showRecords(GameHistoryDialog &dialog);

    GameSession &m_session;
    const Artwork &m_art;
    QWidget *m_parent;
    std::function<void()> m_quit;
    std::unique_ptr<MetersWindow> m_metersWindow;
    std::unique_ptr<PlayerMenu> m_menu;
    std::unique_ptr<GameHistoryDialog> m_history;
    std::unique_ptr<StatisticsWindow> m_statistics;
    std::unique_ptr<SaferPlayDialog> m_saferPlay;
    std::unique_ptr<RealityCheckDialog> m_realityCheck;
    GameHistoryDialog *m_checkHistory = nullptr; // owned by the reality check
};
