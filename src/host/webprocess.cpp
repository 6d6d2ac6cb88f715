#include "webprocess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace host {

namespace {
// How long an engine told to end may take before it is made to.
constexpr auto kEndBound = 5s;
// How long the program's exit lets an engine end on its own, then after
// being made to.
constexpr auto kQuitBound = 300ms;

QString &program()
{
    static QString path;
    return path;
}

std::weak_ptr<WebProcess> &current()
{
    static std::weak_ptr<WebProcess> process;
    return process;
}
} // namespace

void WebProcess::setProgram(const QString &path) { program() = path; }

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
    m_process->start(program(),
                     {QStringLiteral("%1x%2").arg(screenPixels.width()).arg(screenPixels.height()),
                      QString::number(ratio)});
}

WebProcess::~WebProcess()
{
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

bool WebProcess::running() const { return m_process->state() != QProcess::NotRunning; }

qint32 WebProcess::open(Receiver receive)
{
    const qint32 id = m_nextId++;
    m_views[id] = std::move(receive);
    send(web::Kind::Open, id);
    return id;
}

void WebProcess::adopt(qint32 view, Receiver receive) { m_views[view] = std::move(receive); }

void WebProcess::close(qint32 view)
{
    m_views.erase(view);
    send(web::Kind::Close, view);
}

void WebProcess::write(const QByteArray &bytes)
{
    if (m_process->state() != QProcess::NotRunning)
        m_process->write(bytes);
}

void WebProcess::readOutput()
{
    // A view's handler may close the last view, which lets go of this.
    const std::shared_ptr<WebProcess> self = shared_from_this();
    m_reader.append(m_process->readAllStandardOutput());
    while (const auto message = m_reader.next()) {
        // A view closed meanwhile takes nothing; a handler may close views.
        const auto it = m_views.find(message->view);
        if (it == m_views.end())
            continue;
        const Receiver receive = it->second;
        receive(*message);
    }
    if (m_reader.broken()) {
        qWarning("the web engine's messages cannot be read; it is ended");
        m_process->kill();
    }
}

} // namespace host
