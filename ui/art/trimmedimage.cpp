// SPDX-License-Identifier: MIT
#include "ui/art/trimmedimage.h"

#include <QPainter>

#include <algorithm>

// Splits a picture into a ground colour and the smallest rectangle that differs from it, and puts
// the two together again. trim() scans each row from both ends and widens the bounds as it goes;
// toImage() fills the full size with the ground and draws the inset at its place. Both work in
// RGB32, so transparency is not kept.
TrimmedImage TrimmedImage::trim(const QImage &whole, const QColor &ground)
{
    if (whole.isNull())
        return {};
    const QImage pixels = whole.convertToFormat(QImage::Format_RGB32);
    const QRgb plain = ground.rgb();
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        int first = 0;
        while (first < pixels.width() && row[first] == plain)
            ++first;
        if (first == pixels.width())
            continue;
        int last = pixels.width() - 1;
        // Needs no bounds check, as the row is known to hold a differing pixel.
        while (row[last] == plain)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    TrimmedImage trimmed {pixels.size(), QColor::fromRgb(plain), {}, {}};
    // bottom is still -1 when the whole picture is ground, and the inset stays null.
    if (bottom >= 0) {
        trimmed.insetAt = QPoint(left, top);
        trimmed.inset = pixels.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    return trimmed;
}

QImage TrimmedImage::toImage() const
{
    if (isNull())
        return {};
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(ground);
    if (!inset.isNull())
        QPainter(&whole).drawImage(insetAt, inset);
    return whole;
}
