#pragma once

#include "core/browser.h"
#include "core/chrome.h"
#include "browserview.h"

#include <memory>
#include <vector>

struct BrowserElements;

// A tabbed web browser: one address field for addresses and searches, a
// refresh button, and tabs that behave like a stack — new windows open in the
// next tab, only the last tab can be closed.
class BrowserWindow final : public ChromeWindowOf<BrowserElements>, public Browser
{
public:
    explicit BrowserWindow(Shell &shell);
    ~BrowserWindow() override;

    ChromeWindow &window() override { return *this; }
    void browse(const QString &address) override;
    void browseFirstTab(const QString &address) override;

    static ChromeSpec design();
    static QString placeholder() { return QStringLiteral("请输入网址或要搜索的内容"); }

    int tabCount();
    int currentTab();
    host::BrowserView &webBrowser(int index);
    host::BrowserView &currentView();
    // What Enter in the address field does with its text.
    void go(const QString &text);
    void closeTab();
    bool keyPreview(int keyCode, int shift) override;

protected:
    void wireContent(BrowserElements &elements) override;
    void fadeInEnded() override;

private:
    host::BrowserView &addView(QWidget *page, double top);
    void tabChanged();
    host::BrowserView *newWindowRequested(int index);
};

struct BrowserElements
{
    BrowserElements(QWidget *surface, Shell &shell);
    host::TextBox 地址栏;
    host::Image 刷新按钮;
    host::Image 关闭标签;
    host::TabControl SSTab1;
    std::vector<std::unique_ptr<host::BrowserView>> WebBrowser;
};
