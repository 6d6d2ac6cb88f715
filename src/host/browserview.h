#pragma once

#include "element.h"

#include <QUrl>

#include <functional>

class QWebEngineLoadingInfo;
class QWebEngineView;
class QWebEnginePage;

namespace host {

// A visible web view on Qt WebEngine, with the operations and events the
// browser window uses.
class BrowserView final : public Element
{
public:
    explicit BrowserView(QWidget *parent);
    ~BrowserView() override;

    QWebEngineView *view() const;
    // An address with or without a scheme (http is assumed without one).
    void navigate(const QString &address);
    void refresh();
    QString locationName() const; // the page's title, its address while it has none
    QString locationUrl() const;
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    bool isLoading() const { return m_loading; }

    std::function<void()> onDownloadBegin;
    std::function<void()> onDownloadComplete;
    std::function<void()> onDocumentComplete;
    std::function<void(const QString &)> onTitleChange;
    // The page asks for a new window; return the view that receives it.
    std::function<BrowserView *()> onNewWindow;

private:
    class Page;
    void loadingChanged(const QWebEngineLoadingInfo &info);
    QUrl m_failedUrl; // while the error page stands for it
    bool m_silent = false;
    bool m_loading = false;
};

} // namespace host
