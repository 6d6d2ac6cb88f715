#include "pagereader.h"

#include "htmlserializer.h"
#include "http.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace host {

namespace {
// A page larger than this is not read: nothing the system reads is that big.
constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;
constexpr qint64 kReadBuffer = 1024 * 1024;

// Adds what the reply holds to body, never asking for more than it has
// (read(n) sizes its buffer to n first: 16 MB for every arriving piece).
// False once the body is past the cap.
bool takeCapped(QNetworkReply *reply, QByteArray &body)
{
    const qint64 room = kMaxPageBytes + 1 - body.size();
    body += reply->read(std::min(reply->bytesAvailable(), room));
    return body.size() <= kMaxPageBytes;
}
} // namespace

PageReader::PageReader(std::chrono::milliseconds timeout)
    : m_nam(std::make_unique<QNetworkAccessManager>())
    , m_parses(std::make_unique<QObject>())
    , m_timeout(timeout)
{
}

PageReader::~PageReader()
{
    if (m_reply) {
        m_reply->disconnect();
        m_reply->abort();
        delete m_reply;
    }
}

QUrl PageReader::addressToUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    QUrl url = QUrl::fromUserInput(trimmed);
    if (!trimmed.contains(QLatin1String("://")) && !trimmed.isEmpty())
        url = QUrl(QStringLiteral("http://") + trimmed);
    return url;
}

QString PageReader::errorPage(const QUrl &url)
{
    // Served for every address that cannot be reached; readers look for the
    // phrase in it.
    const QString shown = url.toString().toHtmlEscaped();
    return QStringLiteral("<HEAD><TITLE>无法访问此页面</TITLE></HEAD>"
                          "<BODY><H1>无法访问此页面</H1><P>无法连接到 %1。</P></BODY>")
            .arg(shown);
}

void PageReader::navigate(const QString &address)
{
    ++m_navigations;
    if (m_reply) {
        m_reply->disconnect();
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_url = addressToUrl(address);
    m_busy = true;
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_text = errorPage(m_url);
        m_busy = false;
        return;
    }
    QNetworkRequest request(m_url);
    const std::chrono::milliseconds timeout = Http::capped(m_timeout);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/5.0 (PelorixOS) PageReader/3.0"));
    QNetworkReply *reply = m_nam->get(request);
    m_reply = reply;
    m_body.clear();
    // The cap holds as the bytes arrive: the reply buffers at most this much
    // however late the screen's thread comes to read it, and a body past the
    // cap is dropped.
    reply->setReadBufferSize(kReadBuffer);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
        if (reply != m_reply)
            return;
        if (!takeCapped(reply, m_body)) {
            m_body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finished(reply); });
    // A server that trickles bytes never stalls long enough for the transfer
    // timeout; the whole load is bounded too.
    QTimer::singleShot(timeout * 2, reply, [reply] { reply->abort(); });
}

void PageReader::finished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const bool whole = takeCapped(reply, m_body);
    const QByteArray body = whole ? std::exchange(m_body, {}) : QByteArray();
    m_body.clear();
    const auto error = reply->error();
    const bool transportFailed = !whole
            || (error != QNetworkReply::NoError
                && (error < QNetworkReply::ContentAccessDenied || body.isEmpty()));
    if (transportFailed) {
        settle(errorPage(m_url), m_url);
        return;
    }
    // Decoding and parsing a large page takes longer than a frame: it runs
    // beside the screen, and the reader stays busy until it is done. A
    // navigation meanwhile makes the result stale.
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QUrl url = reply->url();
    const int navigation = m_navigations;
    auto *watcher = new QFutureWatcher<QString>(m_parses.get());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [this, watcher, url, navigation] {
                         watcher->deleteLater();
                         if (navigation != m_navigations)
                             return;
                         settle(watcher->result(), url);
                     });
    watcher->setFuture(QtConcurrent::run(
            [body, type] { return documentInnerHtml(decodePage(body, type).toUtf8()); }));
}

void PageReader::settle(const QString &text, const QUrl &url)
{
    m_text = text;
    m_url = url;
    m_busy = false;
    if (m_onReady)
        m_onReady();
}

} // namespace host
