// SPDX-License-Identifier: MIT
// The figures as a readable text report, as CSV and as JSON.
#pragma once

#include <QByteArray>
#include <QString>

namespace Par {

struct Sheet;
struct SimulationCheck;

QString textReport(const Sheet &sheet);
// One figure a row: figure,lines,line,games,win,outcomes,value; the columns a figure does
// not depend on stay empty.
QString csvReport(const Sheet &sheet);
QByteArray jsonReport(const Sheet &sheet);

QString textReport(const SimulationCheck &check);
QString csvReport(const SimulationCheck &check);
QByteArray jsonReport(const SimulationCheck &check);

} // namespace Par
