#pragma once

#include "core/browser.h"

// The browser library's entry point, found by the plugin loader.
class BrowserLibrary final : public QObject, public BrowserPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PelorixBrowserPlugin_iid)
    Q_INTERFACES(BrowserPlugin)

public:
    std::unique_ptr<Browser> create(Shell &shell) override;
};
