// SPDX-License-Identifier: MIT
#include "ui/art/logging.h"

// Defines the category that the logging header declares for its users.
Q_LOGGING_CATEGORY(lcArtwork, "farrowind.artwork", QtWarningMsg)
