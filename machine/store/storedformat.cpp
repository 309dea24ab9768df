// SPDX-License-Identifier: MIT
#include "machine/store/storedformat.h"

#include <algorithm>

namespace StoredFormat {

// Works out which format wrote a parsed Machine.ini and answers, from that number alone, how
// reading it differs. A file with a Format figure of 4 or more is told by that figure; one without
// it is told by its check value and its figures and session groups. The other functions are
// lookups on the number found here.
Told of(const IniText &file)
{
    Told told;
    const std::optional<QString> text = file.value(QStringLiteral("machine/Format"));
    if (!text) {
        if (!file.value(QStringLiteral("machine/Check")))
            told.format = 1;
        else
            told.format = file.hasGroup(QStringLiteral("figures")) || file.hasGroup(QStringLiteral("session")) ? 3 : 2;
        return told;
    }
    const std::optional<qint64> format = StoredNumber::whole(*text);
    // The cap keeps the cast to int in range: 5,000,000,000 becomes 1,000,000, still above
    // Current.
    if (format && *format > Current)
        told.format = int(std::min<qint64>(*format, 1'000'000));
    else if (format && *format >= 4)
        told.format = int(*format);
    else
        told.damage = StoredNumber::notWhole(QStringLiteral("Format"), *text); // none wrote it below 4
    return told;
}

QStringList sectionsOf(int format)
{
    QStringList all {QStringLiteral("machine"), QStringLiteral("game"), QStringLiteral("gamble"),
                     QStringLiteral("books"), QStringLiteral("history")};
    if (format >= 3)
        all << QStringLiteral("figures") << QStringLiteral("session");
    return all;
}

Check checkOf(int format)
{
    if (format >= 4)
        return Check::WholeText;
    return format >= 2 ? Check::MoneyFigures : Check::None;
}

bool pointsApart(int format)
{
    return format >= 5;
}

bool holds(int format, int since)
{
    return std::max(format, 2) >= since;
}

} // namespace StoredFormat
