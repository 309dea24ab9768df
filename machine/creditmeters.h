// SPDX-License-Identifier: MIT
// The four credit meters, kept in the settings store. The "Meters" window shows them.
#pragma once

#include <QObject>

#include <array>

class SettingsStore;

class CreditMeters : public QObject
{
    Q_OBJECT
public:
    enum class Meter { In, Out, Played, Won };

    // Loading runs the meter load step: every meter is rewritten unchanged, so all four keys
    // exist from the first run on.
    explicit CreditMeters(SettingsStore &store, QObject *parent = nullptr);

    // Stores a meter's total as the machine's books give it (64-bit, so no total wraps round),
    // then signals changed(); false when the file could not be written.
    bool setTotal(Meter meter, qint64 total);

    // The totals the machine's books stored, in the order of Meter, to be shown; signals changed().
    void recorded(const std::array<qint64, 4> &totals)
    {
        m_totals = totals;
        emit changed();
    }

    // What the meter came to at its last change (the load step sets every meter). For showing
    // only: the machine's books are the record.
    qint64 total(Meter meter) const { return m_totals[int(meter)]; }

    // The stored key of a meter: "CredIn", "CredOut", "CredPlayed" or "CredWon".
    static QString key(Meter meter);

signals:
    void changed();

private:
    // The load step of one meter: what is stored, read and written back in plain form.
    void load(Meter meter);

    SettingsStore &m_store;
    std::array<qint64, 4> m_totals {};
};
