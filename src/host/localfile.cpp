/*
 * Handles file names as raw bytes through POSIX calls, so names that are not UTF-8 can be listed,
 * opened and turned into URLs without loss.
 */
#include "localfile.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

QList<LocalName> listFiles(const QString &folder)
{
    QList<LocalName> names;
    const QByteArray dirPath = QFile::encodeName(folder);
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        struct stat info;
        const QByteArray path = dirPath + '/' + name;
        // stat follows links, so a link to a regular file is kept, while a folder, a link to a
        // folder and a broken link are not.
        if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.append({name, QString::fromUtf8(name)});
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const LocalName &a, const LocalName &b) {
        const int byText = a.text.compare(b.text);
        // Two different byte names can show the same text when both decode to U+FFFD; the bytes
        // break the tie so the order is fixed.
        return byText != 0 ? byText < 0 : a.bytes < b.bytes;
    });
    return names;
}

QByteArray localPath(const QString &folder, const LocalName &name)
{
    return QFile::encodeName(folder) + '/' + name.bytes;
}

bool isRegularFile(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::unique_ptr<QFile> openLocal(const QByteArray &path)
{
    // Opened without waiting: a FIFO or a device put where a file was
    // listed would otherwise hold the caller until something writes to it.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // O_NONBLOCK is cleared only after the descriptor proves to be a regular file, so reads
    // through QFile block as usual.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle, the QFile owns fd from here on; if the open fails, fd is closed by
    // hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

QUrl localUrl(const QByteArray &path)
{
    // Percent-encodes every byte except '/'; for example, a space becomes %20 and a byte 0xFF
    // becomes %FF.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
}

} // namespace host
