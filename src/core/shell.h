#pragma once

#include "dragstate.h"
#include "sites.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace host {
class Clock;
class Screen;
} // namespace host

class BootScreen;
class SystemWindow;
class MessageWindow;
class StatusBar;
class Desktop;
class MenuBar;
class Dock;
class ContextMenu;
class ChromeWindow;
class SettingsWindow;
class WeatherWindow;
class MyFilesWindow;
class ImageViewer;
class AppStoreWindow;
class VideoPlayer;
class BrowserWindow;
class AnimeAssistant;
class Sidebar;
class Imagestore;
class PasswordModule;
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
};

// Owns one object of every window, the shared values and the host services.
// Windows reach each other through it; there are no globals.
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

    // Shows the boot screen: the program starts here.
    void start();

    BootScreen &boot() { return *m_boot; }
    SystemWindow &system() { return *m_system; }
    MessageWindow &message() { return *m_message; }
    StatusBar &statusBar() { return *m_statusBar; }
    Desktop &desktop() { return *m_desktop; }
    MenuBar &menuBar() { return *m_menuBar; }
    Dock &dock() { return *m_dock; }
    ContextMenu &contextMenu() { return *m_contextMenu; }
    SettingsWindow &settings() { return *m_settings; }
    MyFilesWindow &myFiles() { return *m_myFiles; }
    BrowserWindow &browser() { return *m_browser; }
    VideoPlayer &videoPlayer() { return *m_videoPlayer; }
    AnimeAssistant &animeAssistant() { return *m_animeAssistant; }
    Sidebar &sidebar() { return *m_sidebar; }
    AppStoreWindow &appStore() { return *m_appStore; }
    WeatherWindow &weather() { return *m_weather; }
    ImageViewer &imageViewer() { return *m_imageViewer; }
    Imagestore &images() { return *m_images; }
    PasswordModule &password() { return *m_password; }
    SystemCommands &commands() { return *m_commands; }

    // Shared values.
    bool FilesMissing = false;
    DragState drag;
    // Opens an address in the browser's current tab, once the browser shows
    // pages.
    std::function<void(const QString &)> browse;

private:
    HostConfig m_config;
    std::unique_ptr<Imagestore> m_images;
    std::unique_ptr<PasswordModule> m_password;
    std::unique_ptr<SystemCommands> m_commands;
    std::unique_ptr<BootScreen> m_boot;
    std::unique_ptr<SystemWindow> m_system;
    std::unique_ptr<MessageWindow> m_message;
    std::unique_ptr<StatusBar> m_statusBar;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<MenuBar> m_menuBar;
    std::unique_ptr<Dock> m_dock;
    std::unique_ptr<ContextMenu> m_contextMenu;
    std::unique_ptr<SettingsWindow> m_settings;
    std::unique_ptr<MyFilesWindow> m_myFiles;
    std::unique_ptr<BrowserWindow> m_browser;
    std::unique_ptr<VideoPlayer> m_videoPlayer;
    std::unique_ptr<AnimeAssistant> m_animeAssistant;
    std::unique_ptr<Sidebar> m_sidebar;
    std::unique_ptr<AppStoreWindow> m_appStore;
    std::unique_ptr<WeatherWindow> m_weather;
    std::unique_ptr<ImageViewer> m_imageViewer;
};
