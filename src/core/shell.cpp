#include "shell.h"

#include "bootscreen.h"
#include "chrome.h"
#include "imagestore.h"
#include "messagewindow.h"
#include "passwordmodule.h"
#include "systemcommands.h"
#include "systemwindow.h"

#include "apps/settings/settingswindow.h"
#include "apps/browser/browserwindow.h"
#include "apps/files/myfileswindow.h"
#include "apps/store/appstorewindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"

namespace {

ChromeSpec spec(const char *name, double width, double height, double barWidth, double barHeight,
                double closeLeft, double minimizeLeft, const char *title)
{
    ChromeSpec s;
    s.design = {QString::fromUtf8(name),
                width,
                height,
                host::StartPosition::CenterScreen,
                0,
                0,
                Qt::white};
    s.titleBar = QSizeF(barWidth, barHeight);
    s.closeLeft = closeLeft;
    s.minimizeLeft = minimizeLeft;
    s.title = QString::fromUtf8(title);
    return s;
}

} // namespace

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

    ChromeSpec anime = spec("B站助手", 11700, 8850, 12015, 855, 240, 720, "B站助手");
    anime.drag = DragKind::PerWindow;
    anime.backgroundPicture = QStringLiteral("anime-background.jpg");
    m_animeAssistant = std::make_unique<ChromeWindow>(*this, anime);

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
