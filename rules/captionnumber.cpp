// SPDX-License-Identifier: MIT
#include "rules/captionnumber.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace CaptionNumber {

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Length of the number at position i, or 0 when none starts there.
qsizetype numberLength(QStringView s, qsizetype i)
{
    const qsizetype start = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i - start;
}

template<typename Int> Int roundInto(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v); // the default rounding mode sends halves to even
    if (r >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (r <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(r);
}
} // namespace

double value(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const qsizetype n = numberLength(text, i);
    if (n == 0)
        return 0.0;
    bool ok = false;
    const double v = text.mid(i, n).toString().toDouble(&ok);
    // Only a number a double cannot hold gets here: too large (read as infinite, held at the
    // largest double) or too close to 0 to tell from it (read as 0, and so it stays).
    if (!ok && std::isinf(v))
        return v < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return v;
}

bool isNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const qsizetype n = numberLength(text, i);
    if (n == 0)
        return false;
    i += n;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i == text.size();
}

qint32 toInt32(double v)
{
    return roundInto<qint32>(v);
}

qint64 toInt64(double v)
{
    return roundInto<qint64>(v);
}

QString text(qint64 n)
{
    return QString::number(n);
}

QString signedText(qint64 n)
{
    return n > 0 ? u'+' + text(n) : text(n);
}

QString text(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace CaptionNumber
