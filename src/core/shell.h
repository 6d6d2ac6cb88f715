#pragma once

#include "dragstate.h"
#include "sites.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace host {
struct Picture;
class Clock;
class Form;
class PictureBox;
class Screen;
} // namespace host

class BootScreen;
class SystemWindow;
class MessageWindow;
class Browser;
class Imagestore;
class SystemCommands;

// What the shell is built from: the program builds it with the real clock and
// screen and the executable's folder; tests with a manual clock, a fixed
// screen, a temporary folder and the sample sites.
struct HostConfig
{
    host::Clock *clock = nullptr;
    host::Screen *screen = nullptr;
    QString programFolder;
    SiteAddresses sites = SiteAddresses::publicSites();
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Where the browser library is found; the executable's folder when empty.
    QString libraryFolder;
    // The user's data folder, when it could not be made or written: the
    // boot stops and says so.
    QString unwritableFolder;
};

// What the core windows ask of the windows above them. The place that
// builds the shell fills these in; the core never includes those windows,
// and an unset link does nothing.
struct WindowLinks
{
    // The boot's hand-over: the lock cover over the desktop.
    std::function<void()> handOverToCover;
    // What the wallpaper services paint.
    std::function<void(const host::Picture &)> putWallpaper;
    std::function<void(const host::Picture &)> putLockWallpaper;
    // No wallpaper could be read: the desktop keeps its design picture.
    std::function<void()> keepDesignWallpaper;
    std::function<QString()> whereDailyPictureIs;
    // Places a desktop icon (in the order of their position files).
    std::function<void(int index, double left, double top)> moveDesktopIcon;
    std::function<void(const QString &time, const QString &date)> tellTime;
    // The update check's local version and where its result is shown.
    std::function<QString()> installedVersion;
    std::function<void(const QString &)> reportUpdateResult;
    // The update prompt's confirm.
    std::function<void()> openAppStore;
    // The password module's work for the service window and the dialog.
    std::function<void()> readPassword;
    // Whether the login panel stands in for the desktop.
    std::function<bool()> lockEngaged;
    // Loads the browser library on first use; null when it cannot be loaded.
    std::function<Browser *()> browser;
};

// The shared values and host services, and where every window can be found.
// The windows are built and owned by the place that wires them together;
// they reach each other through here. There are no globals.
class Shell final
{
public:
    explicit Shell(HostConfig config);
    ~Shell();
    Q_DISABLE_COPY_MOVE(Shell)

    host::Clock &clock() const { return *m_config.clock; }
    host::Screen &screen() const { return *m_config.screen; }
    const QString &programFolder() const { return m_config.programFolder; }
    // programFolder + "/" + relative (forward slashes).
    QString path(const QString &relative) const;
    const SiteAddresses &sites() const { return m_config.sites; }
    QDateTime now() const { return m_config.now(); }
    const HostConfig &config() const { return m_config; }

    // Shows the boot screen: the program starts here.
    void start();

    // Any part the wiring made, by its type: a window, the password module.
    // The type may be only declared here.
    template<class W>
    W &window() const
    {
        return *static_cast<W *>(partTagged(&kPartTag<W>));
    }
    // Registers a part; the wiring does this once for each, in creation
    // order, and keeps it alive until the shell ends.
    template<class W>
    void add(W &part, host::Form *form)
    {
        m_parts.push_back({&kPartTag<W>, &part});
        if (form)
            m_forms.push_back(form);
    }
    // A window by its name (`B站助手`); null when there is none.
    host::Form *windowNamed(const QString &name) const;

    BootScreen &boot() { return window<BootScreen>(); }
    SystemWindow &system() { return window<SystemWindow>(); }
    MessageWindow &message() { return window<MessageWindow>(); }
    Imagestore &images() { return *m_images; }
    SystemCommands &commands() { return *m_commands; }
    // The browser, loading its library the first time; null when the
    // library cannot be loaded (the user has been told).
    Browser *browser() { return links.browser ? links.browser() : nullptr; }

    WindowLinks links;

    // Shared values.
    bool FilesMissing = false;
    DragState drag;

private:
    // One address per type names it in the list of parts.
    template<class W>
    static constexpr char kPartTag = 0;
    struct Part
    {
        const char *tag;
        void *part;
    };
    void *partTagged(const char *tag) const;

    HostConfig m_config;
    std::vector<Part> m_parts;
    std::vector<host::Form *> m_forms;
    std::unique_ptr<Imagestore> m_images;
    std::unique_ptr<SystemCommands> m_commands;
};
