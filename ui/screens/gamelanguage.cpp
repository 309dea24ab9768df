// SPDX-License-Identifier: MIT
#include "ui/screens/gamelanguage.h"

#include <QTranslator>

namespace GameLanguage {

bool load(QTranslator &translator, const QLocale &locale)
{
    // Tries each of the player's languages in order, "de_DE" then "de", as QTranslator does.
    return translator.load(locale, QStringLiteral("farrowind"), QStringLiteral("_"), QStringLiteral(":/i18n"));
}

QString translate(const QTranslator &translator, const char *context, const char *source)
{
    const QString text = translator.translate(context, source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

} // namespace GameLanguage
