/*
 * Frames the messages between shell and engine as a four-byte length, counting kind, view and
 * fields but not itself, and cuts an incoming byte stream back into them; it also shares frame
 * buffers as mapped files. Reader::next takes whole messages off the front of its pending bytes.
 * Fields reads a message's field bytes with the same stream version that encode() writes.
 * SharedFrame either creates a file (engine side) or opens one (shell side), and each call first
 * releases whatever mapping it held.
 */
#include "webwire.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::web {

namespace {
// The largest message: a script or a page's title is far below it.
constexpr quint32 kLargestMessage = 16 * 1024 * 1024;
// The length is a quint32, which QDataStream writes as four bytes, big-endian by default.
constexpr int kLengthBytes = 4;
} // namespace

// m_bytes is declared before m_in, so it holds the copy before the stream is set to read it.
Fields::Fields(const Message &message)
    : m_bytes(message.fields)
    , m_in(m_bytes)
{
    // The version must match the one encode() sets, so both sides encode every type the same way.
    m_in.setVersion(QDataStream::Qt_6_0);
}

std::optional<Message> Reader::next()
{
    // Once broken, nothing more is ever returned, so bytes out of step are never parsed again.
    if (m_broken || m_pending.size() < kLengthBytes)
        return std::nullopt;
    quint32 length = 0;
    {
        QDataStream in(m_pending.left(kLengthBytes));
        in >> length;
    }
    constexpr quint32 kHeader = 1 + 4; // kind and view
    // For example, a message with no fields has length 5; a shorter length cannot hold kind and
    // view, and one above 16 MiB is not taken as this protocol.
    if (length < kHeader || length > kLargestMessage) {
        m_broken = true;
        m_pending.clear();
        return std::nullopt;
    }
    // A partial message stays pending until a later append() completes it; a length of 9 needs 13
    // bytes buffered.
    if (m_pending.size() < kLengthBytes + qsizetype(length))
        return std::nullopt;
    Message m;
    {
        QDataStream in(m_pending.mid(kLengthBytes, kHeader));
        quint8 kind = 0;
        in >> kind >> m.view;
        m.kind = Kind(kind);
    }
    m.fields = m_pending.mid(kLengthBytes + kHeader, length - kHeader);
    // Removing exactly prefix plus length leaves the next message, if any, at the front.
    m_pending.remove(0, kLengthBytes + length);
    return m;
}

QString sharedFolder()
{
    // create() and open() both rely on this, and open() compares against it, so both processes
    // must arrive at the same folder.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        return shm.filePath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

SharedFrame::~SharedFrame() { release(); }

void SharedFrame::release()
{
    // The engine's side removes a name the shell never took (a frame size
    // that was replaced before the shell saw it).
    if (m_created && !m_path.isEmpty())
        unlink(QFile::encodeName(m_path).constData());
    m_created = false;
    // release() runs before every create() and open(), so it must also cope with holding no
    // mapping and no name.
    if (m_data)
        munmap(m_data, size_t(m_size));
    m_data = nullptr;
    m_size = 0;
}

bool SharedFrame::create(qsizetype bytes)
{
    release();
    // mkstemp replaces the six X's in place, so name holds the real path afterwards.
    QByteArray name = QFile::encodeName(sharedFolder() + QStringLiteral("/pelorix-frame-XXXXXX"));
    const int fd = mkstemp(name.data()); // 0600
    if (fd < 0)
        return false;
    if (ftruncate(fd, off_t(bytes)) != 0) {
        close(fd);
        unlink(name.constData());
        return false;
    }
    void *map = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping keeps the file alive, so the descriptor can be closed at once.
    close(fd);
    if (map == MAP_FAILED) {
        unlink(name.constData());
        return false;
    }
    m_data = static_cast<uchar *>(map);
    m_size = bytes;
    m_path = QFile::decodeName(name);
    m_created = true;
    return true;
}

bool SharedFrame::open(const QString &path, qsizetype bytes)
{
    release();
    // Only our own frame files: a name elsewhere is refused.
    const QFileInfo info(path);
    if (info.absolutePath() != QFileInfo(sharedFolder()).absoluteFilePath()
        || !info.fileName().startsWith(QLatin1String("pelorix-frame-")))
        return false;
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a symbolic link at the final name.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The name is removed once the file is open, whether or not the checks below pass.
    unlink(name.constData());
    struct stat st = {};
    void *map = MAP_FAILED;
    // The file must belong to this user and hold at least the bytes asked for; a zero size is
    // refused, since mmap cannot map zero bytes.
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && st.st_size >= bytes && bytes > 0)
        map = mmap(nullptr, size_t(bytes), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED)
        return false;
    m_data = static_cast<uchar *>(map);
    m_size = bytes;
    // m_created stays false: the name is already gone, so release() only unmaps.
    m_path = path;
    return true;
}

} // namespace host::web
