// SPDX-License-Identifier: MIT
// The player's language: the game's translation built into the program, chosen from the
// system's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). English is the source language, so a
// language without a translation shows the English texts.
#pragma once

#include <QLocale>

class QString;
class QTranslator;

namespace GameLanguage {

// Loads the game's translation for the locale's languages into translator; false when there
// is none (English, or a language not translated yet).
bool load(QTranslator &translator, const QLocale &locale = QLocale());

// A text in the translator's language, or the English source without one. For the texts
// printed before the application exists: QCoreApplication::translate() looks only in the
// translators installed in an application.
QString translate(const QTranslator &translator, const char *context, const char *source);

} // namespace GameLanguage
