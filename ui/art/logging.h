// SPDX-License-Identifier: MIT
// The artwork's logging category, quiet below warnings unless the rules turn it on, e.g.
// QT_LOGGING_RULES="farrowind.artwork.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcArtwork) // farrowind.artwork: pictures and their disk cache
