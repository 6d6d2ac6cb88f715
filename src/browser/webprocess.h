#pragma once

#include "wire/webwire.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QProcess;

namespace host {

class Clock;
class Timer;

// The web engine's process as the shell sees it: started for the first view
// and ended with the last one, so that nothing of the engine stays once the
// browser closes. The views it serves are numbered; its messages go to the
// view they concern.
//
// The engine is not trusted: a message it should not send (a view it was
// never told of, fields that do not read, a frame of a size nobody asked
// for), a first message that is not its Hello of this protocol's version, an
// engine that stops answering or reading, or one that ends on its own, ends
// it, and every view is told that its engine is gone. What the shell sends
// it is bounded: mouse moves and frame acknowledgements are not queued past
// a little, and an engine that reads nothing is let go.
class WebProcess final : public QObject, public std::enable_shared_from_this<WebProcess>
{
public:
    using Receiver = std::function<void(const wire::Message &)>;

    // The process the views share: the running one, else a new one for a
    // screen of this size (in pixels) and ratio.
    static std::shared_ptr<WebProcess> shared(QSize screenPixels, qreal ratio);
    // Where the engine's program is (beside the browser's library).
    static void setProgram(const QString &path);
    // The clock that times the engine's answers (the shell's).
    static void setClock(Clock *clock);

    static constexpr std::chrono::milliseconds kPingInterval{1000};
    // An engine that has not answered for this long is unresponsive; until
    // it has said anything past its Hello (its first page starting, the
    // engine itself starting), it is given longer.
    static constexpr std::chrono::milliseconds kAnswerBound{4000};
    static constexpr std::chrono::milliseconds kStartBound{20000};

    ~WebProcess() override;
    Q_DISABLE_COPY_MOVE(WebProcess)

    // A new view of the engine; its messages go to receive, and gone is
    // told when the engine is gone (ended on its own, or for what it did).
    qint32 open(Receiver receive, std::function<void()> gone);
    // Takes a view the engine opened for a page's new window.
    void adopt(qint32 view, Receiver receive, std::function<void()> gone);
    void close(qint32 view);
    template<class M>
    void send(qint32 view, M message)
    {
        write(wire::encode(view, std::move(message)), false);
    }
    // A message that an engine behind on its reading can do without (a
    // mouse move, a frame's acknowledgement): dropped while much is queued.
    template<class M>
    void sendDroppable(qint32 view, M message)
    {
        write(wire::encode(view, std::move(message)), true);
    }
    bool running() const;
    // The memory of a view's frame buffers, announced by a Buffers message
    // of that generation; false when it did not come with it.
    bool takeBuffers(quint32 generation, int &first, int &second);
    // The engine broke the protocol: it is ended, and its views told.
    void fail(const char *why);
    // Bytes waiting to go to the engine.
    qint64 queued() const;
    // Counts the reads of the engine's output: messages that came in one
    // read were all sent before the shell answered any of them.
    quint64 readCount() const { return m_reads; }

private:
    WebProcess(QSize screenPixels, qreal ratio);
    void write(const QByteArray &bytes, bool droppable);
    void readOutput();
    bool admit(const wire::Message &message);
    void heartbeat();
    void ended();

    QProcess *m_process;
    wire::Reader m_reader;
    wire::FrameSocket m_frames;
    struct View
    {
        Receiver receive;
        std::function<void()> gone;
    };
    std::map<qint32, View> m_views;
    // Every view the shell opened or the engine announced, closed ones too.
    std::set<qint32> m_known;
    qint32 m_nextId = 1;
    bool m_greeted = false;
    bool m_started = false; // said something past its Hello
    quint64 m_reads = 0;
    bool m_failed = false;
    std::unique_ptr<Timer> m_heartbeat;
    quint32 m_pingSerial = 0;
    // Clock times (and real times) of the oldest unanswered ping, and since
    // which nothing queued for the engine has gone out.
    qint64 m_unansweredSince = -1;
    qint64 m_pingRealTime = -1;
    qint64 m_stuckSince = -1;
    qint64 m_stuckRealTime = -1;
    QElapsedTimer m_real;
};

} // namespace host
