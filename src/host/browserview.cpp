#include "browserview.h"

#include "pagereader.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace host {

class BrowserView::Page final : public QWebEnginePage
{
public:
    Page(BrowserView *owner, QObject *parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    {
    }
    BrowserView *m_owner;

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        if (!m_owner || !m_owner->onNewWindow)
            return nullptr;
        BrowserView *target = m_owner->onNewWindow();
        return target ? target->view()->page() : nullptr;
    }
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    void javaScriptAlert(const QUrl &, const QString &) override { }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }
};

BrowserView::BrowserView(QWidget *parent)
    : Element(new QWebEngineView(parent))
{
    auto *v = view();
    auto *page = new Page(this, v);
    v->setPage(page);
    // An address that cannot be reached shows the system's own page, the
    // one the hidden reader serves, instead of the engine's.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    QObject::connect(page, &QWebEnginePage::loadingChanged, v,
                     [this](const QWebEngineLoadingInfo &info) { loadingChanged(info); });
    QObject::connect(v, &QWebEngineView::loadStarted, v, [this] {
        m_loading = true;
        if (const auto h = onDownloadBegin)
            h();
    });
    QObject::connect(v, &QWebEngineView::loadFinished, v, [this](bool) {
        m_loading = false;
        if (const auto h = onDownloadComplete)
            h();
        if (const auto h = onDocumentComplete)
            h();
    });
    QObject::connect(v, &QWebEngineView::titleChanged, v, [this](const QString &title) {
        if (const auto h = onTitleChange)
            h(title);
    });
}

BrowserView::~BrowserView()
{
    if (view()) {
        if (auto *p = dynamic_cast<Page *>(view()->page()))
            p->m_owner = nullptr;
        view()->disconnect();
    }
}

QWebEngineView *BrowserView::view() const { return static_cast<QWebEngineView *>(widget()); }

void BrowserView::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // The error page itself loads under the failed address (or as data).
        if (info.url() != m_failedUrl && info.url().scheme() != QLatin1String("data"))
            m_failedUrl.clear();
        return;
    }
    // Failures of the connection, the name or the certificate; a page the
    // server answered (a 404 with its own page) is shown as it came, and a
    // load stopped by another one (aborted, -3) is no failure.
    constexpr int kAborted = -3;
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus
        || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain
        || info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain
        || info.errorCode() == kAborted)
        return;
    const QUrl failed = info.url();
    view()->setHtml(PageReader::errorPage(failed), failed);
    m_failedUrl = failed;
}

void BrowserView::navigate(const QString &address)
{
    view()->setUrl(PageReader::addressToUrl(address));
}

void BrowserView::refresh()
{
    // The error page stands in for the address: a refresh tries that again.
    if (m_failedUrl.isValid())
        view()->setUrl(m_failedUrl);
    else
        view()->reload();
}

QString BrowserView::locationName() const
{
    const QString title = view()->title();
    return title.isEmpty() ? locationUrl() : title;
}

QString BrowserView::locationUrl() const { return view()->url().toString(); }

} // namespace host
