// SPDX-License-Identifier: MIT
// The "Player Menu": credits in and out, and the choice between the Credits and Percent games.
#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class MenuHost;
class frmMeter;

// Object names for findChild: fraGType, optGType0, optGType1, fraInc, optInc1, optInc2,
// fraCreds, cmdSet, txtCredits, picAdd, picSub (QAbstractButton), cmdClear, cmdMeters, cmdExit.
// Shown with show(): it never blocks the main window. "Exit" only hides it.
class frmMenu : public QDialog
{
    Q_OBJECT
public:
    // The meters are fetched through `meters` only when the menu records something, so the
    // main window can load them on first use.
    frmMenu(MenuHost &host, std::function<frmMeter &()> meters, QWidget *parent = nullptr);

    qint32 Increment() const { return m_increment; }

private:
    void optGTypeClick(int index);
    void optIncClick(int index);
    void picAddClick();
    void picSubClick();
    void cmdSetClick();
    void cmdClearClick();
    void cmdMetersClick();

    MenuHost &m_host;
    std::function<frmMeter &()> m_meters;
    qint32 m_increment = 1000;
    QGroupBox *m_fraInc;
    QGroupBox *m_fraCreds;
    QLabel *m_txtCredits;
};
