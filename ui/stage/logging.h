// SPDX-License-Identifier: MIT
// The stage's logging category, quiet below warnings unless the rules turn it on, e.g.
// QT_LOGGING_RULES="farrowind.paint.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPaint) // farrowind.paint: what the view paints
