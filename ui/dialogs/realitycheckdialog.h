// SPDX-License-Identifier: MIT
// The reality check: between games, at the interval the player chose, the session so far in
// figures, with Continue, Take a break (quits, everything stored) and Game History.
#pragma once

#include <QDialog>

class GameSession;
class QLabel;

// Object names for findChild: figures (QLabel), continueButton, breakButton, historyButton.
// Application-modal: the game waits for an answer.
class RealityCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RealityCheckDialog(GameSession &session, QWidget *parent = nullptr);

    // Fills in the session as it stands and shows the dialog.
    void showCheck();
    // The session's time as the game shows it: h:mm:ss.
    static QString elapsedText(qint64 ms);

    // Esc and the window's close go on playing, as Continue does: the check was seen.
    void reject() override;

signals:
    void continued();
    void breakTaken();
    void historyRequested();

private:
    GameSession &m_session;
    QLabel *m_figures;
};
