#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;

namespace host {

// A file's name as the file system holds it: bytes, which need not be UTF-8,
// and the text shown for them (bytes that are not UTF-8 show as U+FFFD).
struct LocalName
{
    QByteArray bytes;
    QString text;
};

// The files of a folder (links to files included, hidden ones not), sorted
// by their text. Unlike Qt's own listing, names that are not UTF-8 are
// there too. A missing folder lists nothing.
QList<LocalName> listFiles(const QString &folder);

// A path as the file system holds it: folder/name.
QByteArray localPath(const QString &folder, const LocalName &name);

// Whether the path names a regular file (or a link to one); never waits.
bool isRegularFile(const QByteArray &path);

// Opens a regular file by the bytes of its path, without waiting on what is
// not one; null when it cannot be read or is not a regular file.
std::unique_ptr<QFile> openLocal(const QByteArray &path);

// A file URL that keeps every byte of the path.
QUrl localUrl(const QByteArray &path);

} // namespace host
