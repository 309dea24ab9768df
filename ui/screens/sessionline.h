// SPDX-License-Identifier: MIT
// The session line under the reels: how long this session has run and its net result, brought
// up to date at each game's end and at each second of the session, nothing faster.
#pragma once

#include <QObject>
#include <QTimer>

class GameSession;
class TextLabel;

class SessionLine : public QObject
{
    Q_OBJECT
public:
    SessionLine(const GameSession &session, TextLabel &line, QObject *parent = nullptr);

private:
    void show();

    const GameSession &m_session;
    TextLabel &m_line;
    // A clock on show for the eye alone: no rule of the game waits for it.
    QTimer m_nextSecond;
};
