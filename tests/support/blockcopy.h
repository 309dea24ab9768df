// SPDX-License-Identifier: MIT
// A plain rectangle copy between images of one pixel format, safe when source and
// destination are the same image and the rectangles overlap.
#pragma once

class QImage;
class QRect;

// Copies src's rectangle r to (dx, dy) of dst, clipped to both images. When src and dst
// are the same image the copy behaves as if the source were read completely first.
void blockCopy(QImage &dst, int dx, int dy, const QImage &src, const QRect &r);
