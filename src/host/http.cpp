/*
 * Runs blocking HTTP GETs. Each call starts a thread with its own network manager and event loop,
 * and the calling thread waits for it to finish. The body is passed to a callback in chunks: fetch
 * appends them in memory, and download writes them to a save file. A size cap, a whole-call timer
 * and the request's own stall timeout can each abort the reply, and any abort leaves the result
 * not ok.
 */
#include "http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

namespace host::Http {

namespace {

// 256 MiB: the transfer is aborted once the running total of received chunks passes this.
constexpr qint64 kMaxBytes = 256 * 1024 * 1024;

// Only http or https URLs with a host pass, so a file: URL or one without a host never reaches the
// network manager.
bool allowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Runs one GET on a fresh thread with its own event loop; onData receives the
// body in pieces and may refuse it (returning false aborts).
Result transfer(const QUrl &url, std::chrono::milliseconds timeout,
                const std::function<bool(const QByteArray &)> &onData)
{
    Result result;
    if (!allowed(url)) {
        result.error = QStringLiteral("unsupported address");
        return result;
    }
    // The lambda captures result, url and onData by reference, which holds only because
    // worker->wait() below blocks until the lambda returns.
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
            if (total > kMaxBytes || !onData(chunk)) {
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
        // Skips the loop when the reply has already finished, because its finished signal would
        // not come again.
        if (!reply->isFinished())
            loop.exec();
        // Bytes still buffered when the loop ends go through the same callback, unless the
        // transfer was refused.
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty() && !refused && !onData(rest))
            refused = true;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect that was not followed, or a 4xx or 5xx reply that has a body, still counts as
        // not ok.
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

} // namespace

Result fetch(const QUrl &url, std::chrono::milliseconds timeout)
{
    QByteArray body;
    Result r = transfer(url, timeout, [&](const QByteArray &chunk) {
        body += chunk;
        return true;
    });
    r.body = body;
    return r;
}

bool download(const QUrl &url, const QString &path, std::chrono::milliseconds timeout)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const Result r = transfer(url, timeout, [&](const QByteArray &chunk) {
        return file.write(chunk) == chunk.size();
    });
    if (!r.ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace host::Http
