// A web engine that speaks the wire and then misbehaves on purpose, in place
// of pelorix-web: the shell must survive whatever it does. The way it
// misbehaves is read from PELORIX_FAKE_ENGINE:
//   polite         draws a frame for every size it is asked, and answers
//   flood          sends frames as fast as it can, not waiting to be told
//                  the last one is shown
//   unsealed       frames in memory that could shrink (then shrinks it)
//   huge           buffers of 20000 x 20000 for whatever size is asked
//   overflow       buffers of 536870913 x 1
//   deaf           after its first frame, reads nothing and draws on
//   silent         after its first frame, reads nothing and says nothing
//   broken-length  a length field no message can have
//   old-version    a Hello of another protocol
//   garbage        bytes that are no message, after a good Hello
//   stranger       a title for a view it was never told of
#include "wire/webwire.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace wire;

namespace {

QByteArray g_mode;
FrameSocket *g_frames = nullptr;
Reader g_reader;
bool g_greeted = false;
quint32 g_generation = 0;
quint32 g_frame = 0;
QSocketNotifier *g_input = nullptr;
QTimer *g_flood = nullptr;

void out(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::exit(0);
        p += n;
        left -= n;
    }
}

template<class M>
void send(qint32 view, M message)
{
    out(encode(view, std::move(message)));
}

// Two buffers of memory, sealed unless told otherwise, and their message.
void sendBuffers(qint32 view, QSize pixels, qreal ratio, bool sealed)
{
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    int fds[2];
    for (int &fd : fds) {
        fd = memfd_create("fake-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (ftruncate(fd, off_t(std::min<qint64>(bytes, qint64(1) << 31))) != 0)
            std::exit(3);
        if (sealed)
            fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
        void *map = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            std::memset(map, 0x80, 4096);
            munmap(map, 4096);
        }
    }
    g_frames->send(++g_generation, fds[0], fds[1]);
    send(view, msg::Buffers{g_generation, pixels, ratio});
    if (!sealed) {
        // Pulled away from under the shell's mapping, had it taken one.
        for (int fd : fds)
            ftruncate(fd, 0);
    }
    for (int fd : fds)
        ::close(fd);
}

void frame(qint32 view) { send(view, msg::Frame{++g_frame, quint8(g_frame % 2)}); }

void stopReading() { g_input->setEnabled(false); }

void resized(qint32 view, const msg::Resize &resize)
{
    const QSize pixels(int(std::ceil(resize.size.width() * resize.ratio)),
                       int(std::ceil(resize.size.height() * resize.ratio)));
    if (g_mode == "huge")
        return sendBuffers(view, QSize(20000, 20000), resize.ratio, true);
    if (g_mode == "overflow")
        return sendBuffers(view, QSize(536870913, 1), resize.ratio, true);
    sendBuffers(view, pixels, resize.ratio, g_mode != "unsealed");
    frame(view);
    if (g_mode == "stranger")
        send(view + 1000, msg::Title{QStringLiteral("?")});
    if (g_mode == "silent") {
        stopReading();
    } else if (g_mode == "deaf" || g_mode == "flood") {
        // Deaf: reads nothing, and draws on at a frame's pace; flood: draws
        // as fast as it can without waiting to be told it may.
        const bool deaf = g_mode == "deaf";
        if (deaf)
            stopReading();
        g_flood = new QTimer(qApp);
        QObject::connect(g_flood, &QTimer::timeout, [view, deaf] {
            for (int i = 0; i < (deaf ? 1 : 200); ++i)
                frame(view);
        });
        g_flood->start(deaf ? 16 : 0);
    }
}

void handle(const Message &message)
{
    if (!g_greeted) {
        g_greeted = true;
        if (g_mode == "old-version")
            return send(0, msg::Hello{kProtocolVersion + 7});
        send(0, msg::Hello{});
        if (g_mode == "broken-length")
            out(QByteArray("\xff\xff\xff\xf0", 4));
        if (g_mode == "garbage") {
            QByteArray noise(4096, Qt::Uninitialized);
            QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(noise.data()),
                                           int(noise.size() / 4));
            out(noise);
        }
        return;
    }
    if (const auto ping = decode<msg::Ping>(message))
        return send(0, msg::Pong{ping->serial});
    if (const auto resize = decode<msg::Resize>(message))
        return resized(message.view, *resize);
}

void readInput()
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0) {
            g_reader.append(QByteArray(chunk, qsizetype(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            QCoreApplication::exit(0);
        break;
    }
    while (const auto message = g_reader.next())
        handle(*message);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    g_mode = qgetenv("PELORIX_FAKE_ENGINE");
    g_frames = new FrameSocket(3);
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    g_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(g_input, &QSocketNotifier::activated, &readInput);
    return app.exec();
}
