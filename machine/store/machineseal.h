// SPDX-License-Identifier: MIT
// Machine.ini's check values: since the fourth format one of every byte of the file, as its
// first line after the opening [machine]; in the second and third, one of the money's figures.
#pragma once

#include "machine/store/storedstate.h"

#include <QByteArray>
#include <QString>

namespace MachineSeal {
// The text, which opens with [machine], with its check value after that line.
QByteArray sealed(const QByteArray &text);
// Whether a file of the fourth format or later carries the check value of its own text.
bool fits(const QByteArray &bytes);
// The check value of the second and third formats: the money's figures as the file held them.
QString ofMoney(const MachineSnapshot &snapshot);
} // namespace MachineSeal
