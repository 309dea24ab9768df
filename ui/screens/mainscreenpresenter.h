// SPDX-License-Identifier: MIT
// Draws the main screen from the session's state whenever it changes: the captions, the bet
// and line marks, the pay lines' plates and markers, the win lines' strokes and the notice.
#pragma once

#include "ui/screens/paylinemarkers.h"
#include "ui/screens/winlinestrokes.h"

#include <QObject>

#include <memory>

class GameSession;
class ImageItem;
class MainScreen;
struct LineWins;

class MainScreenPresenter : public QObject
{
    Q_OBJECT
public:
    MainScreenPresenter(const GameSession &session, MainScreen &screen, QObject *parent = nullptr);
    ~MainScreenPresenter() override;

private:
    void showMachine();
    void showNotice();
    // Where credits come from, while the Credits type has none and the menu can be opened.
    QString noCreditsHint() const;
    void markBet(int button);
    void markLines(int button);
    void drawWinLines(const LineWins &wins);
    // The plate that marks a pay line.
    ImageItem *plate(int line) const;

    const GameSession &m_session;
    MainScreen &m_screen;
    WinLineStrokes m_winLines;
    PayLineMarkers m_payLineMarkers;
    int m_markedBet = -1; // the buttons as last marked: 0 none, 1..5
    int m_markedLines = -1;
};
