// SPDX-License-Identifier: MIT
// Rendered pictures kept on disk between runs, so a start with a warm cache shows its first
// frame without rendering SVG. A file is named for the art's content, the Qt that drew it and
// the size, and holds the raw pixels behind a small header.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

class QColor;
class QSize;
struct TrimmedImage;

namespace DiskCache {

// False when the system gives no cache folder: then nothing is kept.
bool available();

// The file for a picture of a size, known by what it is drawn from (content) and its id; empty
// when there is no cache folder.
QString fileFor(const QString &id, QByteArrayView content, const QSize &size);

// A whole picture of a size; null when the file does not hold one.
QImage read(const QString &file, const QSize &size);
// A trimmed picture of a size, its ground given; null when the file does not hold one.
TrimmedImage readTrimmed(const QString &file, const QSize &size, const QColor &ground);

// Keeps a picture in its file; the folder is pruned to its limit as it grows.
void write(const QString &file, const QImage &image);
void write(const QString &file, const TrimmedImage &picture);

} // namespace DiskCache
