// SPDX-License-Identifier: MIT
// The four credit meters, kept in the settings store, and their "Meters" window.
#pragma once

#include <QDialog>

class QLabel;
class SettingsStore;

// Object names for findChild: Label1..Label4, lblCredIn, lblCredOut, lblCredPlayed, lblCredWon,
// Command1.
class frmMeter : public QDialog
{
    Q_OBJECT
public:
    // Loading runs the meter load step: every meter is rewritten unchanged, so all four keys
    // exist from the first run on and the labels show the stored totals.
    explicit frmMeter(SettingsStore &store, QWidget *parent = nullptr);

    // Each adds to the stored total with one read and one write and shows the new total.
    // Totals are 64-bit and stop at the 64-bit limits, so no amount wraps a meter round.
    void AddToCreditsIn(qint64 amount);
    void AddToCreditsOut(qint64 amount);
    void AddToCreditsPlayed(qint64 amount);
    void AddToCreditsWon(qint64 amount);

private:
    void addToMeter(const QString &key, QLabel *label, qint64 amount);

    SettingsStore &m_store;
    QLabel *m_lblCredIn;
    QLabel *m_lblCredOut;
    QLabel *m_lblCredPlayed;
    QLabel *m_lblCredWon;
};
