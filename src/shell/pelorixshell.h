#pragma once

#include "core/shell.h"

#include <memory>
#include <vector>

class QPluginLoader;

class PasswordModule;
namespace host {
class Displays;
}

// The one place that builds every window and connects them: the windows of
// the lower layers reach the higher ones only through the links set here.
class PelorixShell final
{
public:
    explicit PelorixShell(HostConfig config);
    ~PelorixShell();
    Q_DISABLE_COPY_MOVE(PelorixShell)

    Shell &shell() { return m_shell; }
    // The system's screens: the shell on the main one, a backdrop on each
    // of the others.
    host::Displays &displays() { return *m_displays; }
    void start() { m_shell.start(); }

    // The file name of the browser library, beside the executable.
    static QString browserLibraryName();

private:
    // Builds a window and registers it with the shell.
    template<class W>
    void make();
    void link();
    Browser *loadBrowser();

    Shell m_shell;
    std::unique_ptr<PasswordModule> m_password;
    // Every window, in the order they were made.
    std::vector<std::unique_ptr<host::Form>> m_windows;
    std::unique_ptr<QPluginLoader> m_browserLibrary;
    std::unique_ptr<Browser> m_browser;
    bool m_browserFailed = false;
    std::unique_ptr<host::Displays> m_displays;
};
