// SPDX-License-Identifier: MIT
// The four credit meters as the books give them, for the "Meters" window. The meter files
// themselves are written by the store alone (MeterFiles), from the same books.
#pragma once

#include <QObject>

#include <array>

class CreditMeters : public QObject
{
    Q_OBJECT
public:
    enum class Meter { In, Out, Played, Won };

    explicit CreditMeters(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The totals the machine's books stored, in the order of Meter, to be shown; signals changed().
    void recorded(const std::array<qint64, 4> &totals)
    {
        if (totals == m_totals)
            return;
        m_totals = totals;
        emit changed();
    }

    // What the meter came to at the last change.
    qint64 total(Meter meter) const { return m_totals[int(meter)]; }

    // The stored key of a meter: "CredIn", "CredOut", "CredPlayed" or "CredWon".
    static QString key(Meter meter);

signals:
    void changed();

private:
    std::array<qint64, 4> m_totals {};
};
