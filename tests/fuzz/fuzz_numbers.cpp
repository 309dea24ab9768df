// SPDX-License-Identifier: MIT
// Fuzz target: numbers read from captions and stored texts. The bytes are read as UTF-8, as
// Latin-1 and as raw UTF-16, and each text must read as the C library reads the same number;
// eight of the bytes also make a double for the whole-number conversions.
#include "fuzzcheck.h"

#include "machine/gamesplayedcounter.h"
#include "machine/settingsstore.h"
#include "rules/captionnumber.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <locale.h>
#include <stdlib.h>

namespace {
constexpr double Max = std::numeric_limits<double>::max();

// The C library's reading of a text made only of a number and blanks, in the "C" locale
// whatever the process's locale is, held within the finite doubles.
double libraryValue(const QString &text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray ascii = text.toLatin1();
    return std::clamp(strtod_l(ascii.constData(), nullptr, c), -Max, Max);
}

// Nearest whole number, halves to even, held within Int; worked out in long double, which
// holds every double and every 64-bit integer exactly.
template<typename Int> Int expectedWhole(double v)
{
    if (std::isnan(v))
        return 0;
    const long double r = std::nearbyintl(static_cast<long double>(v));
    if (r >= static_cast<long double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (r <= static_cast<long double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

void checkWhole(double v)
{
    const qint32 i32 = CaptionNumber::toInt32(v);
    const qint64 i64 = CaptionNumber::toInt64(v);
    FUZZ_CHECK(i32 == expectedWhole<qint32>(v), "toInt32(%.17g) = %d", v, i32);
    FUZZ_CHECK(i64 == expectedWhole<qint64>(v), "toInt64(%.17g) = %lld", v, qlonglong(i64));
}

void checkText(const QString &text)
{
    const QByteArray shown = text.toUtf8().toPercentEncoding(" +-.eE");
    const double v = CaptionNumber::value(text);
    FUZZ_CHECK(std::isfinite(v), "value(\"%s\") = %g", shown.constData(), v);
    checkWhole(v);

    bool stored = false;
    const qint64 whole = SettingsStore::wholeNumber(text, &stored);
    if (!CaptionNumber::isNumber(text))
        return;

    // A text that is one number reads as that number, whatever blanks or words follow it.
    const double expected = libraryValue(text);
    FUZZ_CHECK(v == expected, "value(\"%s\") = %.17g, the C library reads %.17g", shown.constData(), v, expected);
    const double followed = CaptionNumber::value(text + QStringLiteral(" credits"));
    FUZZ_CHECK(followed == v, "value(\"%s credits\") = %.17g, not %.17g", shown.constData(), followed, v);

    // Stored texts: exact while the double is exact, otherwise within its precision.
    FUZZ_CHECK(stored, "wholeNumber(\"%s\") does not call it a number", shown.constData());
    const qint64 rounded = expectedWhole<qint64>(v);
    const long double slack = std::abs(v) < 9007199254740992.0 ? 0.0L : std::ldexp(1.0L, std::ilogb(v) - 52);
    FUZZ_CHECK(std::abs(static_cast<long double>(whole) - static_cast<long double>(rounded)) <= slack,
               "wholeNumber(\"%s\") = %lld, the number rounds to %lld", shown.constData(), qlonglong(whole),
               qlonglong(rounded));
}

// Whole numbers written by the game read back unchanged.
void checkRoundTrips(qint64 n, qint64 m, double d)
{
    for (const QString &text : {CaptionNumber::text(n), GamesPlayedCounter::storedText(n)}) {
        bool isNumber = false;
        FUZZ_CHECK(SettingsStore::wholeNumber(text, &isNumber) == n && isNumber, "\"%s\" does not read back as %lld",
                   qPrintable(text), qlonglong(n));
        FUZZ_CHECK(CaptionNumber::isNumber(text) && CaptionNumber::value(text) == static_cast<double>(n),
                   "\"%s\" reads as %.17g", qPrintable(text), CaptionNumber::value(text));
    }
    const __int128 sum = static_cast<__int128>(n) + m;
    const qint64 saturated = static_cast<qint64>(
        std::clamp<__int128>(sum, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    FUZZ_CHECK(addSaturated(n, m) == saturated, "addSaturated(%lld, %lld) = %lld", qlonglong(n), qlonglong(m),
               qlonglong(addSaturated(n, m)));
    // The percent is written with 15 significant digits and read back within them.
    if (std::isnormal(d)) {
        const QString text = CaptionNumber::text(d);
        const double back = CaptionNumber::value(text);
        FUZZ_CHECK(std::abs(back - d) <= std::abs(d) * 1e-14, "\"%s\" reads back as %.17g, not %.17g", qPrintable(text),
                   back, d);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const auto length = static_cast<qsizetype>(size);
    checkText(QString::fromUtf8(bytes, length));
    checkText(QString::fromLatin1(bytes, length));
    QString utf16(length / 2, Qt::Uninitialized);
    std::memcpy(utf16.data(), bytes, size_t(length / 2) * 2);
    checkText(utf16);

    if (size >= 16) {
        qint64 n = 0, m = 0;
        double d = 0;
        std::memcpy(&n, data, 8);
        std::memcpy(&m, data + 8, 8);
        std::memcpy(&d, data, 8);
        checkWhole(d);
        checkRoundTrips(n, m, d);
    }
    return 0;
}
