// SPDX-License-Identifier: MIT
// The "Safer play" dialog: the player's limits on autoplay, the reality check's interval, the
// session line on the main screen and quiet small returns. Each choice goes to the session
// as it is made.
#pragma once

#include <QDialog>

class GameSession;
class QCheckBox;
class QComboBox;

// Object names for findChild: gameLimit, lossLimit, winLimit, realityCheck (QComboBox),
// sessionLine, quietReturns (QCheckBox), closeButton.
class SaferPlayDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SaferPlayDialog(GameSession &session, QWidget *parent = nullptr);

    // Shows the choices in force.
    void showSettings();

private:
    void choose();

    GameSession &m_session;
    QComboBox *m_gameLimit;
    QComboBox *m_lossLimit;
    QComboBox *m_winLimit;
    QComboBox *m_realityCheck;
    QCheckBox *m_sessionLine;
    QCheckBox *m_quietReturns;
};
