// SPDX-License-Identifier: MIT
// The four credit meters, kept in the settings store, and their "Meters" window.
#pragma once

#include <QDialog>

class QLabel;
class SettingsStore;

// Object names for findChild: creditsInTitle, creditsOutTitle, creditsPlayedTitle, creditsWonTitle,
// credInValue, credOutValue, credPlayedValue, credWonValue (by stored key), exitButton.
class CreditMeters : public QDialog
{
    Q_OBJECT
public:
    // Loading runs the meter load step: every meter is rewritten unchanged, so all four keys
    // exist from the first run on and the labels show the stored totals.
    explicit CreditMeters(SettingsStore &store, QWidget *parent = nullptr);

    // Each adds to the stored total with one read and one write and shows the new total.
    // Totals are 64-bit and stop at the 64-bit limits, so no amount wraps a meter round.
    void addToCreditsIn(qint64 amount);
    void addToCreditsOut(qint64 amount);
    void addToCreditsPlayed(qint64 amount);
    void addToCreditsWon(qint64 amount);

private:
    void addToMeter(const QString &key, QLabel *label, qint64 amount);

    SettingsStore &m_store;
    QLabel *m_creditsIn;
    QLabel *m_creditsOut;
    QLabel *m_creditsPlayed;
    QLabel *m_creditsWon;
};
