// SPDX-License-Identifier: MIT
// A picture of the band of the measured return narrowing as the games add up.
#pragma once

#include <QImage>
#include <QString>

namespace Par {

struct Sheet;

// The 90 % band of every choice of lines from 1,000 to 10,000,000 games, on a log scale.
QImage bandPlot(const Sheet &sheet);

// Draws the picture into a PNG file; false with the reason in error when it cannot be written.
bool saveBandPlot(const Sheet &sheet, const QString &fileName, QString *error);

} // namespace Par
