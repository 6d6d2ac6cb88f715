/*
 * Turns the bytes of the engine pipe back into messages and handles the shared frame memory beside
 * them. Reader::next checks each length prefix and kind before it takes a message, and it stops
 * for good on the first bad one. frameBytes sizes a buffer in 64 bits. SharedFrame creates sealed
 * memfd memory on the engine side and maps it read-only on the shell side. FrameSocket passes the
 * descriptors of a view's two buffers, tagged with a generation number, over a Unix seqpacket
 * socket.
 */
#include "webwire.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wire {

namespace {
// The largest message: a script or a page's title is far below it.
constexpr quint32 kLargestMessage = 16 * 1024 * 1024;
// The big-endian quint32 that encode() writes before each body; it does not count itself.
constexpr int kLengthBytes = 4;
// The seals a frame's memory must carry: then no side can pull it away
// from under the other's mapping.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW;
} // namespace

std::optional<Message> Reader::next()
{
    // A broken reader reports nothing more, whatever is appended later.
    if (m_broken || m_pending.size() < kLengthBytes)
        return std::nullopt;
    quint32 length = 0;
    {
        QDataStream in(m_pending.left(kLengthBytes));
        in >> length;
    }
    constexpr quint32 kHeader = 1 + 4; // kind and view
    // Five bytes is the smallest valid length, a message with no fields. A length of 4 cannot even
    // hold the kind and the view, so the stream is declared broken.
    if (length < kHeader || length > kLargestMessage) {
        m_broken = true;
        m_pending.clear();
        return std::nullopt;
    }
    // Waits until the whole body has arrived; the prefix stays in m_pending and is read again on
    // the next call.
    if (m_pending.size() < kLengthBytes + qsizetype(length))
        return std::nullopt;
    Message m;
    {
        QDataStream in(m_pending.mid(kLengthBytes, kHeader));
        quint8 kind = 0;
        in >> kind >> m.view;
        // Pong is the last enumerator, so any larger byte names no kind.
        if (kind > quint8(Kind::Pong)) {
            m_broken = true;
            m_pending.clear();
            return std::nullopt;
        }
        m.kind = Kind(kind);
    }
    m.fields = m_pending.mid(kLengthBytes + kHeader, length - kHeader);
    // The fields were copied out above, so dropping the prefix and body here leaves the next
    // message at the front.
    m_pending.remove(0, kLengthBytes + length);
    return m;
}

qint64 frameBytes(QSize pixels)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return 0;
    // Checked before it is multiplied: two sides of two billion each would
    // overflow even 64 bits.
    const qint64 width = pixels.width();
    const qint64 height = pixels.height();
    // The product is tested by division, so nothing can overflow. For 7680 x 4320 the limit is
    // 132710400 / 4 / 4320 = 7680, which passes and gives 132710400 bytes; a width of 7681 returns
    // 0.
    if (width > kLargestFrameBytes / 4 / height)
        return 0;
    return width * height * 4;
}

SharedFrame::~SharedFrame() { release(); }

void SharedFrame::closeFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void SharedFrame::release()
{
    closeFd();
    if (m_data)
        munmap(m_data, size_t(m_size));
    m_data = nullptr;
    m_size = 0;
}

bool SharedFrame::create(qint64 bytes)
{
    release();
    if (bytes <= 0 || bytes > kLargestFrameBytes)
        return false;
    const int fd = memfd_create("pelorix-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return false;
    // Adding F_SEAL_SEAL as well means the receiver cannot lift the size seals either.
    if (ftruncate(fd, off_t(bytes)) != 0 || fcntl(fd, F_ADD_SEALS, kSeals | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return false;
    }
    void *map = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_data = static_cast<uchar *>(map);
    m_size = bytes;
    m_fd = fd;
    return true;
}

bool SharedFrame::open(int fd, qint64 bytes)
{
    release();
    if (fd < 0)
        return false;
    struct stat st = {};
    void *map = MAP_FAILED;
    // Memory that could still shrink would end the shell (SIGBUS) the
    // moment it is read past its new end: only sealed memory is mapped.
    const int seals = fcntl(fd, F_GET_SEALS);
    // The size in the message alone is not believed: the descriptor must be a regular file that is
    // sealed and at least that long before it is mapped.
    if (bytes > 0 && bytes <= kLargestFrameBytes && seals >= 0 && (seals & kSeals) == kSeals
        && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= bytes)
        map = mmap(nullptr, size_t(bytes), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return false;
    m_data = static_cast<uchar *>(map);
    m_size = bytes;
    return true;
}

FrameSocket::~FrameSocket() { reset(-1); }

void FrameSocket::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool FrameSocket::pair(int &ours, int &theirs)
{
    int fds[2];
    // SOCK_SEQPACKET keeps each generation and its descriptors one whole record.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return false;
    ours = fds[0];
    theirs = fds[1];
    return true;
}

bool FrameSocket::send(quint32 generation, int first, int second)
{
    if (m_fd < 0)
        return false;
    const int fds[2] = {first, second};
    char control[CMSG_SPACE(sizeof fds)] = {};
    iovec data = {&generation, sizeof generation};
    msghdr message = {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof fds);
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const ssize_t n = sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == ssize_t(sizeof generation);
    }
}

bool FrameSocket::receive(quint32 generation, int &first, int &second)
{
    first = second = -1;
    if (m_fd < 0)
        return false;
    for (;;) {
        quint32 got = 0;
        int fds[2] = {-1, -1};
        char control[CMSG_SPACE(sizeof fds)] = {};
        iovec data = {&got, sizeof got};
        msghdr message = {};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(m_fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // nothing there (or the other side is gone)
        int count = 0;
        for (cmsghdr *h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
            if (h->cmsg_level != SOL_SOCKET || h->cmsg_type != SCM_RIGHTS)
                continue;
            const size_t carried = (h->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            // Copies at most two descriptors, but count keeps the real number so that a message
            // with more is not whole.
            std::memcpy(fds, CMSG_DATA(h), std::min(carried, size_t(2)) * sizeof(int));
            count = int(carried);
        }
        const bool whole = n == ssize_t(sizeof got) && count == 2
                && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
        if (whole && got == generation) {
            first = fds[0];
            second = fds[1];
            return true;
        }
        // Descriptors that are not returned would otherwise stay open in the shell.
        for (int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
        // An older generation (buffers replaced before the shell saw them)
        // is passed over; anything else is not this protocol.
        if (!whole || got > generation)
            return false;
    }
}

} // namespace wire
