#include "residency.h"

#include <QFile>

#include <malloc.h>
#include <sys/mman.h>

namespace host {

qint64 releaseMappedPages(const QStringList &names)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    qint64 released = 0;
    // Each line: start-end perms offset dev inode path
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6)
            continue;
        const QString path = QString::fromLocal8Bit(f.at(5));
        if (!std::any_of(names.begin(), names.end(),
                         [&](const QString &n) { return path.contains(n); }))
            continue;
        const QList<QByteArray> range = f.at(0).split('-');
        bool ok1 = false;
        bool ok2 = false;
        const quintptr start = range.value(0).toULongLong(&ok1, 16);
        const quintptr end = range.value(1).toULongLong(&ok2, 16);
        if (!ok1 || !ok2 || end <= start)
            continue;
        // Only a mapping that cannot have been written: its pages are the
        // file's own and come back from it unchanged. They are let go of
        // rather than pushed out of the system's cache, which the kernel
        // allows only to the file's owner (root, for the fonts): so a normal
        // user's program lets go of them too.
        if (f.at(1).contains('w'))
            continue;
        if (madvise(reinterpret_cast<void *>(start), end - start, MADV_DONTNEED) == 0)
            released += qint64(end - start) / 1024;
    }
    return released;
}

void releaseFreeHeap() { malloc_trim(0); }

} // namespace host
