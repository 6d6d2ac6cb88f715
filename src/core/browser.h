#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ChromeWindow;
class Shell;

// The tabbed web browser. It lives in a library of its own, loaded the first
// time something needs it, so nothing before that pays for the web engine.
class Browser
{
public:
    virtual ~Browser() = default;
    // The browser's window, as every chrome window.
    virtual ChromeWindow &window() = 0;
    // Opens an address in the current tab.
    virtual void browse(const QString &address) = 0;
    // Opens an address in the first tab.
    virtual void browseFirstTab(const QString &address) = 0;
};

// What the browser library exports: one factory.
class BrowserPlugin
{
public:
    virtual ~BrowserPlugin() = default;
    virtual std::unique_ptr<Browser> create(Shell &shell) = 0;
};

#define PelorixBrowserPlugin_iid "org.pelorix.BrowserPlugin/1"
Q_DECLARE_INTERFACE(BrowserPlugin, PelorixBrowserPlugin_iid)
