/*
 * Builds the browser window: an address bar, refresh and close-tab buttons, and a tab control
 * whose pages each hold one BrowserView, kept in WebBrowser in tab order. addView wires each
 * view's callbacks to whatever tab is current. go turns typed text into an address or a search.
 * newWindowRequested moves to, or appends, the tab after the requesting one and returns its view.
 * closeTab removes only the last tab. Views and tab pages are added and removed together at the
 * end, so a tab's number is also its view's index.
 */
#include "browserwindow.h"

#include "host/accessible.h"
#include "core/assets.h"
#include "core/shell.h"
#include "desktop/desktop.h"

#include "host/fonts.h"
#include "host/textcut.h"

#include <QLineEdit>
#include <QUrl>

BrowserElements::BrowserElements(QWidget *surface, Shell &)
    : 地址栏(surface)
    , 刷新按钮(surface)
    , 关闭标签(surface)
    , SSTab1(surface, 1)
{
    地址栏.setGeometry(120, 600, 13695, 495);
    地址栏.setFont(host::designFont(QStringLiteral("微软雅黑"), 12, true));
    地址栏.setText(BrowserWindow::placeholder());
    地址栏.edit()->setStyleSheet(
            QStringLiteral("QLineEdit { background: white; border: 1px solid #c4c8d0; "
                           "border-radius: 4px; padding-left: 6px; }"));
    刷新按钮.setGeometry(13920, 600, 480, 480);
    刷新按钮.setPicture(assets::picture(QStringLiteral("refresh.png")));
    刷新按钮.widget()->setToolTip(QStringLiteral("刷新当前页面"));
    关闭标签.setGeometry(14520, 600, 480, 480);
    关闭标签.setPicture(assets::picture(QStringLiteral("close-tab.png")));
    关闭标签.widget()->setToolTip(QStringLiteral("关闭当前标签"));
    // Stays hidden until tabChanged finds more than one tab with the last one current.
    关闭标签.setVisible(false);
    host::describe({{&地址栏, QAccessible::EditableText, QStringLiteral("地址栏")},
                    {&刷新按钮, QAccessible::Button, QStringLiteral("刷新")},
                    {&关闭标签, QAccessible::Button, QStringLiteral("关闭标签")}});
    SSTab1.setGeometry(0, 1200, 18360, 9075);
    SSTab1.setHeaders({QStringLiteral("空白页")});
    SSTab1.widget()->setFont(host::designFont(QStringLiteral("微软雅黑"), 9, true));
    // Hidden until fadeInEnded shows it, once the window has faded in.
    SSTab1.setVisible(false);
}

ChromeSpec BrowserWindow::design()
{
    ChromeSpec s
            = ChromeSpec::window(QStringLiteral("浏览器"), {18360, 10305}, {18375, 495}, 360, 840);
    s.design.background = QColor(224, 224, 224);
    return s;
}

BrowserWindow::BrowserWindow(Shell &shell)
    : ChromeWindowOf<BrowserElements>(shell, design())
{
}

BrowserWindow::~BrowserWindow() = default;

void BrowserWindow::browse(const QString &address) { currentView().navigate(address); }

void BrowserWindow::browseFirstTab(const QString &address) { webBrowser(0).navigate(address); }

int BrowserWindow::tabCount() { return c().SSTab1.pageCount(); }

int BrowserWindow::currentTab() { return c().SSTab1.currentPage(); }

host::BrowserView &BrowserWindow::webBrowser(int index)
{
    // Indexes WebBrowser directly, so callers pass a tab number that has a view.
    return *c().WebBrowser.at(size_t(index));
}

host::BrowserView &BrowserWindow::currentView()
{
    BrowserElements &c = this->c();
    // The current page is clamped into the view list. With 3 views, page 5 gives view 2 and -1
    // gives view 0.
    const size_t tab = size_t(std::clamp(c.SSTab1.currentPage(), 0, int(c.WebBrowser.size()) - 1));
    return *c.WebBrowser.at(tab);
}

host::BrowserView &BrowserWindow::addView(QWidget *page, double top)
{
    BrowserElements &c = this->c();
    auto view = std::make_unique<host::BrowserView>(page);
    // top is 360 for the first tab and 400 for tabs added later.
    view->setGeometry(120, top, 18120, 8535);
    host::BrowserView &v = *view;
    // The view's position in WebBrowser, which newWindowRequested compares with the tab count to
    // find the following tab.
    const int index = int(c.WebBrowser.size());
    c.WebBrowser.push_back(std::move(view));
    // Every view reports on the current tab, whichever raised the event.
    v.onDownloadBegin = [this] { currentView().setSilent(true); };
    v.onDownloadComplete = [this] { currentView().setSilent(true); };
    v.onTitleChange = [this](const QString &title) {
        this->c().SSTab1.setCaption(this->c().SSTab1.currentPage(), title);
    };
    v.onDocumentComplete = [this] { this->c().地址栏.setText(currentView().locationName()); };
    // The captured index tells the window which tab asked, so the new page goes into the tab right
    // after it.
    v.onNewWindow = [this, index] { return newWindowRequested(index); };
    v.widget()->show();
    return v;
}

void BrowserWindow::wireContent(BrowserElements &elements)
{
    BrowserElements &c = elements;
    addView(c.SSTab1.page(0), 360);
    c.SSTab1.onCurrentChanged = [this](int) { tabChanged(); };
    // Clears only the placeholder text, never an address the user typed.
    c.地址栏.onMouseDown = [this](int, int, double, double) {
        if (this->c().地址栏.text() == placeholder())
            this->c().地址栏.setText({});
    };
    c.地址栏.onKeyPress = [this](int &key) {
        // Enter (13) is consumed by setting key to 0 before navigating, so the edit box does not
        // handle it as well.
        if (key == 13) {
            key = 0;
            go(this->c().地址栏.text());
        }
    };
    c.刷新按钮.onMouseDown = host::onLeft([this] { currentView().refresh(); });
    c.关闭标签.onMouseDown = host::onLeft([this] { closeTab(); });
    // Dragging the title bar leaves the desktop disabled until the button
    // comes up again.
    host::PictureBox &bar = titleBar();
    // The earlier handlers are captured and called first, so the drag itself still works.
    bar.onMouseDown = [this, down = bar.onMouseDown](int button, int shift, double x, double y) {
        down(button, shift, x, y);
        if (button == host::LeftButton)
            shell().window<Desktop>().setEnabled(false);
    };
    bar.onMouseUp = [this, up = bar.onMouseUp](int button, int shift, double x, double y) {
        up(button, shift, x, y);
        // Any button's release re-enables the desktop, though only the left button disables it.
        shell().window<Desktop>().setEnabled(true);
    };
}

void BrowserWindow::fadeInEnded() { this->c().SSTab1.setVisible(true); }

void BrowserWindow::go(const QString &text)
{
    // Text with a dot at position 3 or later, as host::text::find counts, is taken as an address.
    // Text without a dot, or with an earlier one, goes to the search site.
    const int dot = host::text::find(text, QStringLiteral("."));
    if (dot >= 3)
        currentView().navigate(text);
    else
        // The words travel as one query value, UTF-8 and percent-encoded, so
        // "&", "#", "+", blanks and Chinese arrive as typed.
        currentView().navigate(shell().sites().search
                               + QString::fromLatin1(QUrl::toPercentEncoding(text)));
    // Shows the view's title, or the address just set until a title arrives.
    this->c().地址栏.setText(currentView().locationName());
}

void BrowserWindow::tabChanged()
{
    BrowserElements &c = this->c();
    const int n = c.SSTab1.pageCount();
    // Shown only when more than one tab exists and the last is current, the same condition
    // closeTab accepts.
    c.关闭标签.setVisible(n > 1 && c.SSTab1.currentPage() == n - 1);
}

void BrowserWindow::closeTab()
{
    BrowserElements &c = this->c();
    const int n = c.SSTab1.pageCount();
    // Only the last tab closes, and the first one never does.
    if (n <= 1 || c.SSTab1.currentPage() != n - 1)
        return;
    // The view leaves the list before its tab is removed, so views and tabs keep the same count.
    // Resetting it runs its destructor, which detaches the page's handlers. The widget itself is
    // hidden, then deleted through the event loop rather than at once.
    std::unique_ptr<host::BrowserView> view = std::move(c.WebBrowser.back());
    c.WebBrowser.pop_back();
    view->widget()->hide();
    view->widget()->deleteLater();
    view.reset();
    // The previous tab becomes current before the last page goes, so the control never shows a
    // removed page.
    c.SSTab1.setCurrentPage(n - 2);
    c.SSTab1.removeLastPage();
    tabChanged();
}

host::BrowserView *BrowserWindow::newWindowRequested(int index)
{
    BrowserElements &c = this->c();
    // If a tab already follows the requester, the current tab simply advances by one. Otherwise a
    // page and a view are appended. With tabs 0 and 1, a request from tab 1 appends tab 2 and
    // returns view 2.
    if (index < c.SSTab1.pageCount() - 1) {
        c.SSTab1.setCurrentPage(c.SSTab1.currentPage() + 1);
    } else {
        QWidget *page = c.SSTab1.addPage(QString());
        c.SSTab1.setCurrentPage(c.SSTab1.pageCount() - 1);
        addView(page, 400);
    }
    c.地址栏.setText(currentView().locationUrl());
    const size_t target = size_t(index + 1);
    // The view after the requester receives the page; null makes the requesting view refuse it.
    return target < c.WebBrowser.size() ? c.WebBrowser[target].get() : nullptr;
}

bool BrowserWindow::keyPreview(int keyCode, int)
{
    // Only F5 is handled; returning false passes every other key on.
    if (keyCode != Qt::Key_F5)
        return false;
    currentView().refresh();
    return true;
}
