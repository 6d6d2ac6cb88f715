#pragma once

#include "host/element.h"
#include "wire/webwire.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>

namespace host {

class WebPage;

// A visible web view, with the operations and events the browser window
// uses. The engine runs in a process of its own, started with the first
// view and ended with the last one (see WebProcess).
class BrowserView final : public Element
{
public:
    explicit BrowserView(QWidget *parent);
    ~BrowserView() override;

    WebPage *page() const;
    // An address with or without a scheme (http is assumed without one).
    void navigate(const QString &address);
    void refresh();
    QString title() const { return m_title; }
    QString locationName() const; // the page's title, its address while it has none
    QString locationUrl() const;
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    bool isLoading() const { return m_loading; }
    // Runs a script in the page; its result, as text, goes to done.
    void runScript(const QString &source, std::function<void(const QString &)> done = {});
    // The texts of the last menu the page showed (its right-click menu).
    QStringList menuTexts() const { return m_menuTexts; }

    std::function<void()> onDownloadBegin;
    std::function<void()> onDownloadComplete;
    std::function<void()> onDocumentComplete;
    std::function<void(const QString &)> onTitleChange;
    // The page asks for a new window; return the view that receives it.
    std::function<BrowserView *()> onNewWindow;

private:
    void received(const wire::Message &message);
    void loadingChanged(bool started);
    void engineGone();
    QString m_title;
    QUrl m_url;
    QStringList m_menuTexts;
    bool m_silent = false;
    bool m_loading = false;
    qint32 m_nextScript = 0;
    std::map<qint32, std::function<void(const QString &)>> m_scripts;
};

} // namespace host
