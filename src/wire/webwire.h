#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <tuple>

namespace wire {

// What the shell and its web engine process say to each other: messages
// over the engine's standard input and output, each a length, a kind, the
// view it concerns and its fields in QDataStream's encoding; and, beside
// them, the frames' memory, passed as sealed file descriptors over a socket
// (FrameSocket). Each kind's fields are those of its struct below, read and
// written by the same code on both sides. The first message each way is a
// Hello with the protocol's version.
inline constexpr quint32 kProtocolVersion = 2;

enum class Kind : quint8 {
    Hello,
    // shell -> engine
    Open, // a new view
    Close,
    Resize,
    Show,
    Navigate,
    Refresh,
    RunScript,
    Mouse,
    Wheel,
    Key,
    Compose,
    Focus,
    Leave, // the pointer left the view
    FrameShown, // the shell has moved to the frame: its other buffer is free
    Ping,
    // engine -> shell
    Buffers, // new frame buffers, their memory sent over the frame socket
    Frame,
    Loading,
    Title,
    Location,
    NewWindow, // the engine opened a view for a page's new window
    Cursor,
    Composing,
    Menu, // the texts of a menu the page shows
    ScriptResult,
    Pong,
};

namespace msg {

struct Hello
{
    static constexpr Kind kind = Kind::Hello;
    quint32 version = kProtocolVersion;
    auto tie() { return std::tie(version); }
};
struct Open
{
    static constexpr Kind kind = Kind::Open;
    auto tie() { return std::tie(); }
};
struct Close
{
    static constexpr Kind kind = Kind::Close;
    auto tie() { return std::tie(); }
};
struct Resize
{
    static constexpr Kind kind = Kind::Resize;
    QSize size; // logical
    qreal ratio = 1;
    auto tie() { return std::tie(size, ratio); }
};
struct Show
{
    static constexpr Kind kind = Kind::Show;
    bool shown = false; // its frames are wanted
    auto tie() { return std::tie(shown); }
};
struct Navigate
{
    static constexpr Kind kind = Kind::Navigate;
    QUrl url;
    auto tie() { return std::tie(url); }
};
struct Refresh
{
    static constexpr Kind kind = Kind::Refresh;
    auto tie() { return std::tie(); }
};
struct RunScript
{
    static constexpr Kind kind = Kind::RunScript;
    qint32 request = 0;
    QString source;
    auto tie() { return std::tie(request, source); }
};
struct Mouse
{
    static constexpr Kind kind = Kind::Mouse;
    quint8 type = 0;
    QPointF at;
    quint32 button = 0;
    quint32 buttons = 0;
    quint32 modifiers = 0;
    auto tie() { return std::tie(type, at, button, buttons, modifiers); }
};
struct Wheel
{
    static constexpr Kind kind = Kind::Wheel;
    QPointF at;
    QPoint pixels;
    QPoint angle;
    quint32 buttons = 0;
    quint32 modifiers = 0;
    auto tie() { return std::tie(at, pixels, angle, buttons, modifiers); }
};
struct Key
{
    static constexpr Kind kind = Kind::Key;
    quint8 type = 0;
    qint32 key = 0;
    quint32 modifiers = 0;
    QString text;
    bool repeat = false;
    quint32 scanCode = 0;
    quint32 virtualKey = 0;
    quint32 nativeModifiers = 0;
    auto tie()
    {
        return std::tie(type, key, modifiers, text, repeat, scanCode, virtualKey, nativeModifiers);
    }
};
struct Compose
{
    static constexpr Kind kind = Kind::Compose;
    QString preedit;
    QString commit;
    qint32 replaceFrom = 0;
    qint32 replaceLength = 0;
    auto tie() { return std::tie(preedit, commit, replaceFrom, replaceLength); }
};
struct Focus
{
    static constexpr Kind kind = Kind::Focus;
    bool focused = false;
    auto tie() { return std::tie(focused); }
};
struct Leave
{
    static constexpr Kind kind = Kind::Leave;
    auto tie() { return std::tie(); }
};
struct FrameShown
{
    static constexpr Kind kind = Kind::FrameShown;
    quint32 frame = 0;
    auto tie() { return std::tie(frame); }
};
struct Ping
{
    static constexpr Kind kind = Kind::Ping;
    quint32 serial = 0;
    auto tie() { return std::tie(serial); }
};
struct Buffers
{
    static constexpr Kind kind = Kind::Buffers;
    quint32 generation = 0; // the frame socket's message with their memory
    QSize pixels;
    qreal ratio = 1;
    auto tie() { return std::tie(generation, pixels, ratio); }
};
struct Frame
{
    static constexpr Kind kind = Kind::Frame;
    quint32 frame = 0;
    quint8 buffer = 0;
    auto tie() { return std::tie(frame, buffer); }
};
struct Loading
{
    static constexpr Kind kind = Kind::Loading;
    bool started = false; // false: finished
    auto tie() { return std::tie(started); }
};
struct Title
{
    static constexpr Kind kind = Kind::Title;
    QString title;
    auto tie() { return std::tie(title); }
};
struct Location
{
    static constexpr Kind kind = Kind::Location;
    QUrl url;
    auto tie() { return std::tie(url); }
};
struct NewWindow
{
    static constexpr Kind kind = Kind::NewWindow;
    qint32 view = 0; // opened by the engine already
    auto tie() { return std::tie(view); }
};
struct Cursor
{
    static constexpr Kind kind = Kind::Cursor;
    qint32 shape = 0; // Qt::CursorShape
    auto tie() { return std::tie(shape); }
};
struct Composing
{
    static constexpr Kind kind = Kind::Composing;
    bool enabled = false;
    QRect caret;
    quint32 hints = 0;
    auto tie() { return std::tie(enabled, caret, hints); }
};
struct Menu
{
    static constexpr Kind kind = Kind::Menu;
    QStringList texts;
    auto tie() { return std::tie(texts); }
};
struct ScriptResult
{
    static constexpr Kind kind = Kind::ScriptResult;
    qint32 request = 0;
    QString result;
    auto tie() { return std::tie(request, result); }
};
struct Pong
{
    static constexpr Kind kind = Kind::Pong;
    quint32 serial = 0;
    auto tie() { return std::tie(serial); }
};

} // namespace msg

// One message, as read off the wire.
struct Message
{
    Kind kind = Kind::Hello;
    qint32 view = 0;
    QByteArray fields;
};

// A message with its fields, ready to write.
template<class M>
QByteArray encode(qint32 view, M message)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(M::kind) << view;
        std::apply([&out](const auto &...field) { ((out << field), ...); }, message.tie());
    }
    QByteArray framed;
    QDataStream length(&framed, QIODevice::WriteOnly);
    length << quint32(body.size());
    return framed + body;
}

namespace detail {
template<class T>
void readField(QDataStream &in, T &field)
{
    in >> field;
}
// A list says how many texts follow, and Qt would make room for that many
// before reading one: a count the message's bytes cannot hold (each text
// takes four at least) is refused before anything is allocated.
inline void readField(QDataStream &in, QStringList &list)
{
    quint32 count = 0;
    in >> count;
    const qint64 left = in.device() ? in.device()->bytesAvailable() : 0;
    if (in.status() != QDataStream::Ok || qint64(count) > left / 4) {
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    list.clear();
    list.reserve(qsizetype(count));
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString text;
        in >> text;
        list.append(text);
    }
}
} // namespace detail

// The fields of a message of that kind: nothing when it is of another
// kind, short, garbled, or has bytes left over.
template<class M>
std::optional<M> decode(const Message &message)
{
    if (message.kind != M::kind)
        return std::nullopt;
    M m;
    QDataStream in(message.fields);
    in.setVersion(QDataStream::Qt_6_0);
    std::apply([&in](auto &...field) { (detail::readField(in, field), ...); }, m.tie());
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return m;
}

// Cuts the bytes arriving on a pipe into messages.
class Reader
{
public:
    void append(const QByteArray &bytes) { m_pending += bytes; }
    // The next whole message; nothing while it has not all arrived. A length
    // beyond any real message means the other side is not speaking this
    // protocol: the reader then stops for good (broken()).
    std::optional<Message> next();
    bool broken() const { return m_broken; }
    // Bytes received and not yet taken as messages.
    qsizetype pending() const { return m_pending.size(); }

private:
    QByteArray m_pending;
    bool m_broken = false;
};

// The largest frame the shell takes: an 8K screen's.
inline constexpr qint64 kLargestFrameBytes = qint64(7680) * 4320 * 4;

// The bytes of a frame buffer of these pixels, computed in 64 bits; 0 for
// a size no frame can have (empty, negative, or larger than the largest).
qint64 frameBytes(QSize pixels);

// A frame buffer both processes map: memory of its own (memfd), sealed
// against shrinking and growing, which the engine writes and the shell only
// reads. It has no name in any folder; its descriptor passes over the frame
// socket.
class SharedFrame
{
public:
    SharedFrame() = default;
    ~SharedFrame();
    Q_DISABLE_COPY_MOVE(SharedFrame)

    // The engine's side: new memory of this many bytes, sealed; fd() is
    // its descriptor until it has been sent.
    bool create(qint64 bytes);
    int fd() const { return m_fd; }
    void closeFd();
    // The shell's side: maps the memory read-only, if it is sealed so that
    // it cannot shrink or grow and holds at least bytes; takes the
    // descriptor (closed either way).
    bool open(int fd, qint64 bytes);
    uchar *data() const { return m_data; }
    void release();

private:
    uchar *m_data = nullptr;
    qint64 m_size = 0;
    int m_fd = -1;
};

// The socket beside the pipes that carries the frames' memory: each message
// is a generation number and the descriptors of a view's two buffers.
class FrameSocket
{
public:
    explicit FrameSocket(int fd = -1)
        : m_fd(fd)
    {
    }
    ~FrameSocket();
    Q_DISABLE_COPY_MOVE(FrameSocket)

    // A connected pair: ours, and the one for the other process.
    static bool pair(int &ours, int &theirs);
    int fd() const { return m_fd; }
    void reset(int fd);
    // The engine's side.
    bool send(quint32 generation, int first, int second);
    // The shell's side: the descriptors of that generation, skipping (and
    // closing) older ones; false when they are not there or the message is
    // not one of this protocol's. Never waits.
    bool receive(quint32 generation, int &first, int &second);

private:
    int m_fd = -1;
};

} // namespace wire
