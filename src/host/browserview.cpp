/*
 * Wraps a WebPage as an element and turns the messages it sends back into view state and handler
 * calls, while navigate(), refresh() and runScript() send commands the other way. Each message
 * kind is read with Fields, and one whose fields cannot be read changes nothing. Script runs are
 * matched to their results by a request number.
 */
#include "browserview.h"

#include "pagereader.h"
#include "webpage.h"

namespace host {

using web::Fields;
using web::Kind;

BrowserView::BrowserView(QWidget *parent)
    : Element(new WebPage(parent))
{
    // The destructor clears this again, so a page still around afterwards does not call into the
    // view.
    page()->onMessage = [this](const web::Message &m) { received(m); };
}

BrowserView::~BrowserView()
{
    if (page())
        page()->onMessage = nullptr;
}

WebPage *BrowserView::page() const { return static_cast<WebPage *>(widget()); }

void BrowserView::received(const web::Message &message)
{
    Fields in(message);
    switch (message.kind) {
    case Kind::Loading: {
        bool started = false;
        if (!(in >> started).ok())
            return;
        m_loading = started;
        // A load's start fires only onDownloadBegin; its end fires onDownloadComplete, then
        // onDocumentComplete.
        if (started) {
            // Each handler is copied before the call, so a handler that replaces itself stays
            // alive while it runs.
            if (const auto h = onDownloadBegin)
                h();
            return;
        }
        if (const auto h = onDownloadComplete)
            h();
        if (const auto h = onDocumentComplete)
            h();
        return;
    }
    case Kind::Title: {
        QString title;
        if (!(in >> title).ok())
            return;
        m_title = title;
        if (const auto h = onTitleChange)
            h(title);
        return;
    }
    case Kind::Location:
        in >> m_url;
        return;
    case Kind::Menu:
        in >> m_menuTexts;
        return;
    case Kind::ScriptResult: {
        qint32 request = 0;
        QString result;
        if (!(in >> request >> result).ok())
            return;
        // A result with an unknown request number is ignored; the entry is erased before done
        // runs, so done may start another script.
        const auto it = m_scripts.find(request);
        if (it == m_scripts.end())
            return;
        const auto done = std::move(it->second);
        m_scripts.erase(it);
        if (done)
            done(result);
        return;
    }
    case Kind::NewWindow: {
        qint32 opened = 0;
        if (!(in >> opened).ok())
            return;
        // With no handler, or a null view returned, the page refuses the opened window.
        BrowserView *target = onNewWindow ? onNewWindow() : nullptr;
        if (target) {
            // The target's title and address are cleared so that locationName() shows nothing
            // stale before the adopted page reports.
            target->m_title.clear();
            target->m_url.clear();
            target->page()->adopt(opened);
        } else {
            page()->refuse(opened);
        }
        return;
    }
    default:
        return;
    }
}

void BrowserView::navigate(const QString &address)
{
    const QUrl url = PageReader::addressToUrl(address);
    // Stored before the engine starts, so refresh() after the engine ends can navigate here again.
    m_url = url;
    page()->start();
    page()->send(Kind::Navigate, url);
}

void BrowserView::refresh()
{
    // A page whose engine ended on its own starts again with its address.
    if (page()->start()) {
        if (m_url.isValid())
            page()->send(Kind::Navigate, m_url);
        return;
    }
    page()->send(Kind::Refresh);
}

void BrowserView::runScript(const QString &source, std::function<void(const QString &)> done)
{
    // Pre-incremented, so the first request is 1.
    const qint32 request = ++m_nextScript;
    m_scripts[request] = std::move(done);
    page()->start();
    page()->send(Kind::RunScript, request, source);
}

// With an empty title this gives the address string instead.
QString BrowserView::locationName() const { return m_title.isEmpty() ? locationUrl() : m_title; }

QString BrowserView::locationUrl() const { return m_url.toString(); }

} // namespace host
