// SPDX-License-Identifier: MIT
// The "Meters" window: the four credit meters as they stand, kept up to date while it exists.
#pragma once

#include "machine/creditmeters.h"

#include <QDialog>

#include <array>

class QLabel;

// Object names for findChild: creditsInTitle, creditsOutTitle, creditsPlayedTitle, creditsWonTitle,
// credInValue, credOutValue, credPlayedValue, credWonValue (by stored key), exitButton.
// "Exit" only hides it; it records nothing.
class MetersWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MetersWindow(const CreditMeters &meters, QWidget *parent = nullptr);

private:
    void showTotals();

    const CreditMeters &m_meters;
    std::array<QLabel *, 4> m_values {}; // by CreditMeters::Meter
};
