// SPDX-License-Identifier: MIT
// The "Player Menu": credits in and out, and the choice between the Credits and Percent games.
#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QRadioButton;
class PlayerMenuHost;
class MetersWindow;

// Object names for findChild: gameTypeBox, creditsOption, percentOption, incrementBox,
// increment100, increment1000, creditsBox, addCreditsButton, amountLabel, raiseButton,
// lowerButton (QAbstractButton), takeOutButton, metersButton, exitButton, historyButton,
// statisticsButton, saferPlayButton.
// Shown with show(): it never blocks the main window. "Exit" only hides it.
class PlayerMenu : public QDialog
{
    Q_OBJECT
public:
    // The meters window is fetched through `metersWindow` only when it is asked for.
    PlayerMenu(PlayerMenuHost &host, std::function<MetersWindow &()> metersWindow, QWidget *parent = nullptr);

    qint32 increment() const { return m_increment; }
    // The amount "Add Credits" takes in.
    qint64 amount() const { return m_amountValue; }
    void setAmount(qint64 amount);
    // Shows the game type in play and enables the credit controls for it.
    void showGameType(int type);
    // Whether the machine would switch the game type now; without it the menu asks before
    // every switch that would pay out, even one the machine then refuses.
    void setSwitchAllowed(std::function<bool()> allowed) { m_switchAllowed = std::move(allowed); }

signals:
    void gameHistoryRequested();
    void statisticsRequested();
    void saferPlayRequested();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void gameTypeChosen(int index);
    void incrementChosen(int index);
    void raiseAmount();
    void lowerAmount();
    void addCredits();
    void takeOutCredits();
    // Yes or No to a question in a box of the menu's own.
    bool ask(const QString &question);
    // Asks whether to pay out what the player holds, naming it, until the answer is given for
    // the amount held when it is given; false on No.
    bool confirmPayOut(QString (*question)(qint64));
    void showMeters();

    PlayerMenuHost &m_host;
    std::function<MetersWindow &()> m_metersWindow;
    std::function<bool()> m_switchAllowed;
    qint32 m_increment = 1000;
    QGroupBox *m_incrementBox;
    QGroupBox *m_creditsBox;
    QLabel *m_amount;
    QRadioButton *m_creditsOption;
    QRadioButton *m_percentOption;
    qint64 m_amountValue = 1000;
};
