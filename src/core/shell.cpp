#include "shell.h"

#include "bootscreen.h"
#include "chrome.h"
#include "imagestore.h"
#include "messagewindow.h"
#include "passwordmodule.h"
#include "systemcommands.h"
#include "systemwindow.h"

#include "apps/settings/settingswindow.h"
#include "apps/anime/animeassistant.h"
#include "apps/browser/browserwindow.h"
#include "apps/files/myfileswindow.h"
#include "apps/store/appstorewindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "bars/sidebar.h"
#include "bars/statusbar.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"

Shell::Shell(HostConfig config)
    : m_config(std::move(config))
{
    m_images = std::make_unique<Imagestore>();
    m_password = std::make_unique<PasswordModule>(*this);
    m_commands = std::make_unique<SystemCommands>(*this);
    m_boot = std::make_unique<BootScreen>(*this);
    m_system = std::make_unique<SystemWindow>(*this);
    m_desktop = std::make_unique<Desktop>(*this);
    m_statusBar = std::make_unique<StatusBar>(*this);
    m_menuBar = std::make_unique<MenuBar>(*this);
    m_dock = std::make_unique<Dock>(*this);
    m_contextMenu = std::make_unique<ContextMenu>(*this);

    m_settings = std::make_unique<SettingsWindow>(*this);

    m_myFiles = std::make_unique<MyFilesWindow>(*this);

    m_browser = std::make_unique<BrowserWindow>(*this);

    m_videoPlayer = std::make_unique<VideoPlayer>(*this);

    m_animeAssistant = std::make_unique<AnimeAssistant>(*this);
    m_sidebar = std::make_unique<Sidebar>(*this);

    m_appStore = std::make_unique<AppStoreWindow>(*this);

    m_weather = std::make_unique<WeatherWindow>(*this);

    m_imageViewer = std::make_unique<ImageViewer>(*this);

    // Created last so that it is raised above the windows it reports on.
    m_message = std::make_unique<MessageWindow>(*this);
}

Shell::~Shell()
{
    // Forms first: their elements hold timers of the clock.
    m_message.reset();
    m_imageViewer.reset();
    m_weather.reset();
    m_appStore.reset();
    m_sidebar.reset();
    m_animeAssistant.reset();
    m_videoPlayer.reset();
    m_browser.reset();
    m_myFiles.reset();
    m_settings.reset();
    m_contextMenu.reset();
    m_dock.reset();
    m_menuBar.reset();
    m_statusBar.reset();
    m_desktop.reset();
    m_system.reset();
    m_boot.reset();
}

QString Shell::path(const QString &relative) const
{
    return m_config.programFolder + QLatin1Char('/') + relative;
}

void Shell::start() { m_boot->show(); }
