#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;
class QNetworkReply;

namespace host {

// The hidden web view: loads one page at a time in the background and offers
// its document text, serialised like the old browser component. An address
// that cannot be reached gives an error page containing "无法访问此页面".
class PageReader final
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

    explicit PageReader(std::chrono::milliseconds timeout = kDefaultTimeout);
    ~PageReader();
    Q_DISABLE_COPY_MOVE(PageReader)

    // Starts loading the address (a missing scheme means http) and returns.
    // A new navigation abandons the previous one.
    void navigate(const QString &address);
    bool busy() const { return m_busy; }
    // Inner markup of the loaded page's root element; empty while nothing has
    // loaded.
    QString documentText() const { return m_text; }
    QUrl url() const { return m_url; }
    // The component shows no dialogs in any case; kept for the callers.
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    int navigations() const { return m_navigations; }
    // Called when a navigation has ended, with its page or the error page
    // in place (not for one refused at once by navigate()).
    void setOnReady(std::function<void()> onReady) { m_onReady = std::move(onReady); }

    static QString errorPage(const QUrl &url);
    static QUrl addressToUrl(const QString &address);

private:
    void finished(QNetworkReply *reply);
    // A navigation has ended with this page (or the error page) at url.
    void settle(const QString &text, const QUrl &url);

    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<QObject> m_parses; // receives the parsed pages; gone with the reader
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body; // of the reply under way
    std::chrono::milliseconds m_timeout;
    QString m_text;
    QUrl m_url;
    bool m_busy = false;
    bool m_silent = false;
    int m_navigations = 0;
    std::function<void()> m_onReady;
};

} // namespace host
