#include "webprocess.h"

#include "host/clock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace host {

using namespace wire;

namespace {
// How long an engine told to end may take before it is made to.
constexpr auto kEndBound = 5s;
// How long the program's exit lets an engine end on its own, then after
// being made to.
constexpr auto kQuitBound = 300ms;
// The engine's end of the frame socket, in its own numbering.
constexpr int kEngineFrameFd = 3;
// What may wait to be written to the engine: past the first bound, mouse
// moves and frame acknowledgements are dropped (an engine reading nothing
// needs none of them); past the second, the engine reads nothing at all.
constexpr qint64 kQueueSoftBound = 64 * 1024;
constexpr qint64 kQueueHardBound = 4 * 1024 * 1024;
// However fast a test's clock runs, an engine is given this much real time
// to answer before it is judged.
constexpr qint64 kLeastRealWaitMs = 1000;

QString &program()
{
    static QString path;
    return path;
}

Clock *&clock()
{
    static Clock *theClock = nullptr;
    return theClock;
}

std::weak_ptr<WebProcess> &current()
{
    static std::weak_ptr<WebProcess> process;
    return process;
}

bool fromEngine(Kind kind) { return kind >= Kind::Buffers; }
} // namespace

void WebProcess::setProgram(const QString &path) { program() = path; }

void WebProcess::setClock(Clock *c) { clock() = c; }

std::shared_ptr<WebProcess> WebProcess::shared(QSize screenPixels, qreal ratio)
{
    if (auto process = current().lock(); process && process->running())
        return process;
    std::shared_ptr<WebProcess> process(new WebProcess(screenPixels, ratio));
    current() = process;
    return process;
}

WebProcess::WebProcess(QSize screenPixels, qreal ratio)
    : m_process(new QProcess(qApp))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The engine draws off any screen, at the shell's ratio.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &WebProcess::readOutput);
    // Something queued went out: the engine reads.
    connect(m_process, &QProcess::bytesWritten, this, [this] {
        m_stuckSince = -1;
        m_stuckRealTime = -1;
    });
    connect(m_process, &QProcess::finished, this, &WebProcess::ended);
    // The program is quitting with the engine still there (a page open, or
    // the engine still ending): it is given a moment to end on its own, then
    // made to, so that it neither outlives the program nor holds up its exit.
    connect(qApp, &QCoreApplication::aboutToQuit, m_process, [process = m_process] {
        if (process->state() == QProcess::NotRunning)
            return;
        process->closeWriteChannel();
        if (!process->waitForFinished(int(kQuitBound.count()))) {
            process->kill();
            process->waitForFinished(int(kQuitBound.count()));
        }
    });
    // The frames' memory comes over a socket of its own, which the engine
    // finds as its descriptor 3 (and keeps from its own children).
    int ours = -1;
    int theirs = -1;
    if (FrameSocket::pair(ours, theirs)) {
        m_frames.reset(ours);
        m_process->setChildProcessModifier([theirs] {
            if (theirs == kEngineFrameFd)
                fcntl(theirs, F_SETFD, 0);
            else
                dup2(theirs, kEngineFrameFd);
        });
    }
    m_process->start(program(),
                     {QStringLiteral("%1x%2").arg(screenPixels.width()).arg(screenPixels.height()),
                      QString::number(ratio)});
    if (theirs >= 0)
        ::close(theirs);
    send(0, msg::Hello{});
    m_real.start();
    if (Clock *c = clock())
        m_heartbeat = std::make_unique<Timer>(*c, kPingInterval, true, [this] { heartbeat(); });
}

WebProcess::~WebProcess()
{
    m_heartbeat.reset();
    // The engine ends when its input closes; it is left to do so on its own
    // time (its helpers end with it), and made to if it does not.
    QProcess *process = m_process;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    process->closeWriteChannel();
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kEndBound, process, [process] { process->kill(); });
}

bool WebProcess::running() const { return !m_failed && m_process->state() != QProcess::NotRunning; }

qint64 WebProcess::queued() const { return m_process->bytesToWrite(); }

qint32 WebProcess::open(Receiver receive, std::function<void()> gone)
{
    const qint32 id = m_nextId++;
    m_known.insert(id);
    m_views[id] = {std::move(receive), std::move(gone)};
    send(id, msg::Open{});
    return id;
}

void WebProcess::adopt(qint32 view, Receiver receive, std::function<void()> gone)
{
    if (m_known.count(view))
        m_views[view] = {std::move(receive), std::move(gone)};
}

void WebProcess::close(qint32 view)
{
    m_views.erase(view);
    send(view, msg::Close{});
}

bool WebProcess::takeBuffers(quint32 generation, int &first, int &second)
{
    return m_frames.receive(generation, first, second);
}

void WebProcess::write(const QByteArray &bytes, bool droppable)
{
    if (!running())
        return;
    const qint64 waiting = m_process->bytesToWrite();
    // An engine that reads nothing needs no news of moves and frames; the
    // rest waits, up to a bound.
    if (waiting > kQueueSoftBound && droppable)
        return;
    if (waiting > kQueueHardBound) {
        fail("the web engine reads nothing");
        return;
    }
    m_process->write(bytes);
}

void WebProcess::heartbeat()
{
    if (!running())
        return;
    const qint64 now = clock()->now();
    const qint64 real = m_real.elapsed();
    const qint64 bound = (m_started ? kAnswerBound : kStartBound).count();
    const auto overdue = [&](qint64 since, qint64 realSince) {
        return since >= 0 && now - since >= bound && real - realSince >= kLeastRealWaitMs;
    };
    if (overdue(m_unansweredSince, m_pingRealTime)) {
        fail("the web engine does not answer");
        return;
    }
    if (overdue(m_stuckSince, m_stuckRealTime)) {
        fail("the web engine reads nothing");
        return;
    }
    if (m_process->bytesToWrite() > 0 && m_stuckSince < 0) {
        m_stuckSince = now;
        m_stuckRealTime = real;
    }
    if (m_unansweredSince < 0) {
        m_unansweredSince = now;
        m_pingRealTime = real;
        send(0, msg::Ping{++m_pingSerial});
    }
}

bool WebProcess::admit(const Message &message)
{
    if (!m_greeted) {
        const std::optional<msg::Hello> hello = decode<msg::Hello>(message);
        if (!hello || hello->version != kProtocolVersion) {
            fail("the web engine speaks another protocol");
            return false;
        }
        m_greeted = true;
        return false;
    }
    if (message.kind != Kind::Pong)
        m_started = true;
    if (!fromEngine(message.kind)) {
        fail("the web engine sent a message of the shell's");
        return false;
    }
    if (message.kind == Kind::Pong) {
        const std::optional<msg::Pong> pong = decode<msg::Pong>(message);
        if (!pong) {
            fail("the web engine's answer does not read");
            return false;
        }
        if (pong->serial == m_pingSerial) {
            m_unansweredSince = -1;
            m_pingRealTime = -1;
        }
        return false;
    }
    if (!m_known.count(message.view)) {
        fail("the web engine spoke of a view it was never told of");
        return false;
    }
    if (message.kind == Kind::NewWindow) {
        // The engine numbers its own views downwards from -1, each once.
        const std::optional<msg::NewWindow> opened = decode<msg::NewWindow>(message);
        if (!opened || opened->view >= 0 || m_known.count(opened->view)) {
            fail("the web engine opened a view it cannot have");
            return false;
        }
        m_known.insert(opened->view);
    }
    // A view closed meanwhile takes nothing.
    return m_views.count(message.view) > 0;
}

void WebProcess::readOutput()
{
    // A view's handler may close the last view, which lets go of this.
    const std::shared_ptr<WebProcess> self = shared_from_this();
    ++m_reads;
    m_reader.append(m_process->readAllStandardOutput());
    while (!m_failed) {
        const std::optional<Message> message = m_reader.next();
        if (!message)
            break;
        if (!admit(*message))
            continue;
        const auto it = m_views.find(message->view);
        if (it == m_views.end())
            continue;
        const Receiver receive = it->second.receive;
        receive(*message);
    }
    if (m_reader.broken())
        fail("the web engine's messages cannot be read");
}

void WebProcess::fail(const char *why)
{
    if (m_failed)
        return;
    m_failed = true;
    qWarning("%s; it is ended", why);
    m_process->kill();
    m_frames.reset(-1);
    ended();
}

void WebProcess::ended()
{
    // (Its tick may be what is running now: it is stopped, not destroyed.)
    if (m_heartbeat)
        m_heartbeat->setEnabled(false);
    // Every page it served is told; a page's handler may let go of this.
    const std::shared_ptr<WebProcess> self = shared_from_this();
    std::vector<std::function<void()>> told;
    for (const auto &[id, view] : m_views)
        told.push_back(view.gone);
    m_views.clear();
    for (const auto &gone : told) {
        if (gone)
            gone();
    }
}

} // namespace host
