#include "browserview.h"

#include "pagereader.h"

#include <QWebEnginePage>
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

void BrowserView::navigate(const QString &address)
{
    view()->setUrl(PageReader::addressToUrl(address));
}

void BrowserView::refresh() { view()->reload(); }

QString BrowserView::locationName() const
{
    const QString title = view()->title();
    return title.isEmpty() ? locationUrl() : title;
}

QString BrowserView::locationUrl() const { return view()->url().toString(); }

} // namespace host
