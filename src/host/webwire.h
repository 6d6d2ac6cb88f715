#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QSize>
#include <QString>

#include <optional>

namespace host::web {

// What the shell and its web engine process say to each other over the
// engine's standard input and output. Every message is a length, a kind,
// the view it concerns and then its fields in QDataStream's encoding.
enum class Kind : quint8 {
    // shell -> engine
    Open, // a new view
    Close,
    Resize, // QSize logical, qreal ratio
    Show, // bool: its frames are wanted
    Navigate, // QUrl
    Refresh,
    RunScript, // qint32 request, QString source
    Mouse, // quint8 type, QPointF at, quint32 button, quint32 buttons, quint32 modifiers
    Wheel, // QPointF at, QPoint pixels, QPoint angle, quint32 buttons, quint32 modifiers
    Key, // quint8 type, qint32 key, quint32 modifiers, QString text, bool repeat,
    // quint32 scan code, quint32 virtual key, quint32 native modifiers
    Compose, // QString preedit, QString commit, qint32 replace from, qint32 replace length
    Focus, // bool
    Leave, // the pointer left the view
    FrameShown, // quint32 frame: the shell has moved to it, its other buffer is free
    // engine -> shell
    Buffers, // QString first, QString second, QSize pixels, qreal ratio
    Frame, // quint32 frame, quint8 buffer
    Loading, // bool started (false: finished)
    Title, // QString
    Location, // QUrl
    NewWindow, // qint32 the new view, which the engine has opened already
    Cursor, // qint32 Qt::CursorShape
    Composing, // bool enabled, QRect caret, quint32 hints
    Menu, // QStringList the texts of a menu the page shows
    ScriptResult, // qint32 request, QString
};

// One message, as read off the wire.
struct Message
{
    Kind kind = Kind::Open;
    qint32 view = 0;
    QByteArray fields;
};

// A message with its fields, ready to write.
template<typename... Fields>
QByteArray encode(Kind kind, qint32 view, const Fields &...fields)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(kind) << view;
        ((out << fields), ...);
    }
    QByteArray framed;
    QDataStream len(&framed, QIODevice::WriteOnly);
    len << quint32(body.size());
    return framed + body;
}

// Reads the fields of a message in order; a short or garbled message leaves
// the stream's status bad, which the reader checks once at the end.
class Fields
{
public:
    explicit Fields(const Message &message);
    template<typename T>
    Fields &operator>>(T &value)
    {
        m_in >> value;
        return *this;
    }
    bool ok() const { return m_in.status() == QDataStream::Ok; }

private:
    QByteArray m_bytes;
    QDataStream m_in;
};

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

private:
    QByteArray m_pending;
    bool m_broken = false;
};

// A frame buffer both processes map: a file in memory (/dev/shm) that the
// engine writes and the shell only reads.
class SharedFrame
{
public:
    SharedFrame() = default;
    ~SharedFrame();
    Q_DISABLE_COPY_MOVE(SharedFrame)

    // The engine's side: a new file of this many bytes, readable only by
    // this user.
    bool create(qsizetype bytes);
    // The shell's side: maps the file read-only and removes its name, so
    // nothing is left behind whichever side ends first.
    bool open(const QString &path, qsizetype bytes);
    QString path() const { return m_path; }
    uchar *data() const { return m_data; }

private:
    void release();
    QString m_path;
    uchar *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_created = false;
};

// The folder for shared frames: memory-backed where the system has one.
QString sharedFolder();

} // namespace host::web
