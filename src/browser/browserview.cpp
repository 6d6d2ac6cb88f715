/*
 * Turns the messages of the out-of-process web engine into the view's state and callbacks. The
 * constructor makes a WebPage and routes its messages to received, and the loss of its engine to
 * engineGone. received decodes each kind of message: it updates the title, address or menu texts,
 * completes pending scripts by request number, and hands new-window requests to the view that
 * onNewWindow returns. navigate and runScript call page()->start() before sending, and refresh
 * checks its result. A message that fails to decode, or of a kind not handled, makes the page
 * refuse the engine.
 */
#include "browserview.h"

#include "net/pagereader.h"
#include "webpage.h"

namespace host {

using wire::decode;
using wire::Kind;
namespace msg = wire::msg;

BrowserView::BrowserView(QWidget *parent)
    : Element(new WebPage(parent))
{
    page()->onMessage = [this](const wire::Message &m) { received(m); };
    page()->onGone = [this] { engineGone(); };
}

BrowserView::~BrowserView()
{
    // The handlers capture this; clearing them keeps any later message or engine loss from
    // reaching the destroyed view.
    if (page()) {
        page()->onMessage = nullptr;
        page()->onGone = nullptr;
    }
}

WebPage *BrowserView::page() const { return static_cast<WebPage *>(widget()); }

void BrowserView::engineGone()
{
    // The page says so; its tab too, and nothing loads any more.
    const bool wasLoading = std::exchange(m_loading, false);
    m_title = QStringLiteral("无法访问此页面");
    if (const auto h = onTitleChange)
        h(m_title);
    // Only a load that was in progress gets its completion callback, so begin and complete stay
    // paired; onDocumentComplete is not raised here.
    if (wasLoading) {
        if (const auto h = onDownloadComplete)
            h();
    }
}

void BrowserView::received(const wire::Message &message)
{
    switch (message.kind) {
    case Kind::Loading:
        // Each handled case returns. A message that fails to decode breaks out of the switch to
        // the refusal at the end.
        if (const auto loading = decode<msg::Loading>(message))
            return loadingChanged(loading->started);
        break;
    case Kind::Title:
        if (const auto title = decode<msg::Title>(message)) {
            m_title = title->title;
            if (const auto h = onTitleChange)
                h(m_title);
            return;
        }
        break;
    case Kind::Location:
        if (const auto location = decode<msg::Location>(message)) {
            m_url = location->url;
            return;
        }
        break;
    case Kind::Menu:
        if (const auto menu = decode<msg::Menu>(message)) {
            m_menuTexts = menu->texts;
            return;
        }
        break;
    case Kind::ScriptResult:
        if (const auto result = decode<msg::ScriptResult>(message)) {
            // Replies are matched by request number. An unknown number is ignored rather than
            // refused. The callback is moved out and erased before it runs, so it may start
            // another script.
            const auto it = m_scripts.find(result->request);
            if (it == m_scripts.end())
                return;
            const auto done = std::move(it->second);
            m_scripts.erase(it);
            if (done)
                done(result->result);
            return;
        }
        break;
    case Kind::NewWindow:
        if (const auto opened = decode<msg::NewWindow>(message)) {
            // With no target view, the engine's new view is refused. A target that adopts it first
            // forgets its previous title and address, so it shows the new page's.
            BrowserView *target = onNewWindow ? onNewWindow() : nullptr;
            if (target) {
                target->m_title.clear();
                target->m_url.clear();
                target->page()->adopt(opened->view);
            } else {
                page()->refuse(opened->view);
            }
            return;
        }
        break;
    default:
        break;
    }
    page()->refuseEngine("the web engine sent a message that does not read");
}

void BrowserView::loadingChanged(bool started)
{
    m_loading = started;
    if (started) {
        if (const auto h = onDownloadBegin)
            h();
        return;
    }
    if (const auto h = onDownloadComplete)
        h();
    if (const auto h = onDocumentComplete)
        h();
}

void BrowserView::navigate(const QString &address)
{
    const QUrl url = PageReader::addressToUrl(address);
    // Recorded before the engine answers, so locationUrl reports it at once and refresh can
    // restart with it.
    m_url = url;
    page()->start();
    page()->send(msg::Navigate{url});
}

void BrowserView::refresh()
{
    // A page whose engine ended on its own starts again with its address.
    if (page()->start()) {
        if (m_url.isValid())
            page()->send(msg::Navigate{m_url});
        return;
    }
    // start() returned false, so the engine is asked to reload the current page.
    page()->send(msg::Refresh{});
}

void BrowserView::runScript(const QString &source, std::function<void(const QString &)> done)
{
    // Request numbers start at 1 and rise with each call. The callback is stored before sending,
    // so any reply finds it.
    const qint32 request = ++m_nextScript;
    m_scripts[request] = std::move(done);
    page()->start();
    page()->send(msg::RunScript{request, source});
}

// An empty title falls back to the address, as for a page that has sent no Title message yet.
QString BrowserView::locationName() const { return m_title.isEmpty() ? locationUrl() : m_title; }

QString BrowserView::locationUrl() const { return m_url.toString(); }

} // namespace host
