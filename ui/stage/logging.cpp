// SPDX-License-Identifier: MIT
#include "ui/stage/logging.h"

// Defines the category that the header only declares, exactly once.
Q_LOGGING_CATEGORY(lcPaint, "farrowind.paint", QtWarningMsg)
