// SPDX-License-Identifier: MIT
#include "support/blockcopy.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstring>

void blockCopy(QImage &dst, int dx, int dy, const QImage &src, const QRect &r)
{
    if (dst.isNull() || src.isNull() || dst.depth() != src.depth())
        return;
    int sx = r.x(), sy = r.y(), w = r.width(), h = r.height();
    // Clip against the source, then the destination, moving both corners together.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, src.width() - sx, dst.width() - dx});
    h = std::min({h, src.height() - sy, dst.height() - dy});
    if (w <= 0 || h <= 0)
        return;

    const int bytesPerPixel = dst.depth() / 8;
    const qsizetype rowBytes = qsizetype(w) * bytesPerPixel;
    const bool same = &dst == &src || dst.constBits() == src.constBits();
    uchar *const dstBits = dst.bits(); // detaches dst when shared, so take it before reading src
    const uchar *const srcBits = same ? dstBits : src.constBits();
    const qsizetype dstStride = dst.bytesPerLine();
    const qsizetype srcStride = same ? dstStride : src.bytesPerLine();

    auto copyRow = [&](int row) {
        std::memmove(dstBits + (dy + row) * dstStride + qsizetype(dx) * bytesPerPixel,
                     srcBits + (sy + row) * srcStride + qsizetype(sx) * bytesPerPixel, rowBytes);
    };
    // A downward copy within one image must walk bottom-up, or it would read rows it already wrote.
    if (same && dy > sy) {
        for (int row = h - 1; row >= 0; --row)
            copyRow(row);
    } else {
        for (int row = 0; row < h; ++row)
            copyRow(row);
    }
}
