// SPDX-License-Identifier: MIT
// The pictures built into the program, listed at build time: each one's logical size and a
// digest of its SVG file, so neither needs the file to be parsed at start.
#pragma once

#include <QSize>
#include <QString>

namespace PictureIndex {

struct Entry
{
    const char *path; // the resource path, ":/art/<id>.svg" or ":/art/symbols/<id>.svg"
    int width;
    int height;
    quint64 digest; // of the file's content
};

extern const Entry entries[];
extern const int count;

// The entry of a resource path; null when the picture is not built in.
inline const Entry *find(const QString &path)
{
    for (int i = 0; i < count; ++i)
        if (path == QLatin1String(entries[i].path))
            return &entries[i];
    return nullptr;
}

inline QSize size(const QString &path)
{
    const Entry *entry = find(path);
    return entry ? QSize(entry->width, entry->height) : QSize();
}

} // namespace PictureIndex
