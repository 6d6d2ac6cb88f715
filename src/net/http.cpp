#include "http.h"

#include "host/wholefile.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

namespace host::Http {

namespace {

// Nothing the system fetches is larger: a timeline is a few hundred
// kilobytes, a daily picture a few megabytes.
constexpr qint64 kMaxFetchBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;
constexpr std::chrono::milliseconds kStopCheck{100};

// Set when the program ends: transfers still under way give up at once, so
// the end never waits for a slow site.
std::atomic<bool> g_stopping{false};
std::atomic<std::chrono::milliseconds::rep> g_timeoutCap{0};

bool allowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Runs one GET on a fresh thread with its own event loop; onData receives the
// body in pieces and may refuse it (returning false aborts).
Result transfer(const QUrl &url, std::chrono::milliseconds asked, qint64 maxBytes,
                const std::function<bool(const QByteArray &)> &onData)
{
    const std::chrono::milliseconds timeout = capped(asked);
    Result result;
    if (g_stopping) {
        result.error = QStringLiteral("stopped");
        return result;
    }
    if (!allowed(url)) {
        result.error = QStringLiteral("unsupported address");
        return result;
    }
    QThread *worker = QThread::create([&] {
        QNetworkAccessManager nam;
        QNetworkRequest request(url);
        request.setTransferTimeout(int(timeout.count()));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QByteArrayLiteral("Mozilla/5.0 (PelorixOS) Http/3.0"));
        QNetworkReply *reply = nam.get(request);
        QEventLoop loop;
        qint64 total = 0;
        bool refused = false;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            const QByteArray chunk = reply->readAll();
            total += chunk.size();
            if (total > maxBytes || !onData(chunk)) {
                refused = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Whole-call bound, on top of the stall bound of the transfer itself.
        QTimer::singleShot(timeout, &loop, [&] {
            refused = true;
            reply->abort();
        });
        QTimer stopCheck;
        stopCheck.setInterval(kStopCheck);
        QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
            if (g_stopping) {
                refused = true;
                reply->abort();
            }
        });
        stopCheck.start();
        if (!reply->isFinished())
            loop.exec();
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty() && !refused && !onData(rest))
            refused = true;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.ok = !refused && reply->error() == QNetworkReply::NoError && result.status >= 200
                && result.status < 300;
        result.error = reply->errorString();
        delete reply;
    });
    worker->start();
    worker->wait();
    delete worker;
    return result;
}

// The whole body, refused past maxBytes.
Result collect(const QUrl &url, std::chrono::milliseconds timeout, qint64 maxBytes)
{
    QByteArray body;
    Result r = transfer(url, timeout, maxBytes, [&](const QByteArray &chunk) {
        body += chunk;
        return true;
    });
    r.body = body;
    return r;
}

} // namespace

void setTimeoutCap(std::chrono::milliseconds cap) { g_timeoutCap = cap.count(); }

std::chrono::milliseconds capped(std::chrono::milliseconds timeout)
{
    const std::chrono::milliseconds cap{g_timeoutCap.load()};
    return cap.count() > 0 ? std::min(timeout, cap) : timeout;
}

Result fetch(const QUrl &url, std::chrono::milliseconds timeout)
{
    return collect(url, timeout, kMaxFetchBytes);
}

bool download(const QUrl &url, const QString &path, std::chrono::milliseconds timeout,
              const Accept &accept)
{
    const Result r = collect(url, timeout, kMaxDownloadBytes);
    if (!r.ok || (accept && !accept(r.body)))
        return false;
    // A link placed at the file's name would send the write elsewhere: the
    // link goes, and the file takes its place.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    return writeWhole(path, r.body);
}

namespace {

// Transfers wait on the network, not on the processor: their own pool, so
// thumbnails decoding on the shared one never hold them up. It is never
// destroyed: the program's end must not wait on a transfer (stopTransfers()
// has them give up first, waitForTransfers() waits a bounded time).
QThreadPool &transferPool()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

} // namespace

void stopTransfers() { g_stopping = true; }

bool waitForTransfers(std::chrono::milliseconds bound)
{
    return transferPool().waitForDone(int(bound.count()));
}

namespace {

template<typename T>
void later(QObject *receiver, std::function<T()> work, std::function<void(const T &)> done)
{
    auto *watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         if (done)
                             done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(&transferPool(), std::move(work)));
}

} // namespace

void fetchLater(const QUrl &url, QObject *receiver, std::function<void(const Result &)> done,
                std::chrono::milliseconds timeout)
{
    later<Result>(
            receiver, [url, timeout] { return fetch(url, timeout); }, std::move(done));
}

void downloadLater(const QUrl &url, const QString &path, QObject *receiver,
                   std::function<void(bool)> done, const Accept &accept,
                   std::chrono::milliseconds timeout)
{
    later<bool>(
            receiver, [url, path, timeout, accept] { return download(url, path, timeout, accept); },
            std::move(done));
}

} // namespace host::Http
