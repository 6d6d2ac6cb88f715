#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace host {

// A picture together with where it came from: a position in the image store
// or a file. The system tells a built-in wallpaper from a file by this.
// Whether the bytes decode as a picture (checked in full, on any thread).
bool isPicture(const QByteArray &bytes);

struct Picture
{
    QPixmap pixmap;
    int storeIndex = 0; // 1-based image-store position, 0 when not from the store
    QString file; // file it was loaded from, empty otherwise

    bool isNull() const { return pixmap.isNull(); }
    static Picture fromStore(const QPixmap &pixmap, int index) { return {pixmap, index, {}}; }
    // A file that is missing or cannot be decoded gives a null picture.
    static Picture fromFile(const QString &path);
    // The same by the bytes of its path (a name that is not UTF-8).
    static Picture fromLocalPath(const QByteArray &path);

    friend bool operator==(const Picture &a, const Picture &b)
    {
        return a.storeIndex == b.storeIndex && a.file == b.file
                && a.pixmap.cacheKey() == b.pixmap.cacheKey();
    }
};

} // namespace host
