#include "pelorixshell.h"

#include "core/bootscreen.h"
#include "core/browser.h"
#include "core/chrome.h"
#include "core/messagewindow.h"
#include "core/systemcommands.h"
#include "core/systemwindow.h"

#include "apps/anime/animeassistant.h"
#include "apps/files/myfileswindow.h"
#include "apps/settings/settingswindow.h"
#include "apps/store/appstorewindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "apps/anime/sidebar.h"
#include "bars/statusbar.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"
#include "desktop/passwordmodule.h"

#include "host/displays.h"
#include "host/elements.h"
#include "host/screen.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QPluginLoader>

namespace {
constexpr int kPixmapCacheKb = 2048;
const auto kBrowserMissing = QStringLiteral("浏览器组件无法加载，请重新安装 Pelorix OS。");
} // namespace

PelorixShell::PelorixShell(HostConfig config)
    : m_shell(std::move(config))
{
    // Qt keeps every pixmap a list icon or a styled control was drawn from
    // in this cache, referenced, up to its limit (10 MB by default): each
    // opening of a window with new thumbnails would add its pictures until
    // then. The shell's styled controls need far less.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    m_password = std::make_unique<PasswordModule>(m_shell);
    m_shell.add(*m_password, nullptr);
    // The order of creation is the order of stacking among equals. Each
    // window can be found as soon as it exists.
    make<BootScreen>();
    make<SystemWindow>();
    make<Desktop>();
    make<StatusBar>();
    make<MenuBar>();
    make<Dock>();
    make<ContextMenu>();
    make<SettingsWindow>();
    make<MyFilesWindow>();
    make<VideoPlayer>();
    make<AnimeAssistant>();
    make<Sidebar>();
    make<AppStoreWindow>();
    make<WeatherWindow>();
    make<ImageViewer>();
    // Last, so that it is raised above the windows it reports on.
    make<MessageWindow>();
    link();
    // What lies at the bottom of the shell shows on the other screens: the
    // lock cover's picture while it covers the screen, else the desktop's.
    m_displays = std::make_unique<host::Displays>(m_shell.screen(), [&s = m_shell] {
        StatusBar &bar = s.window<StatusBar>();
        if (bar.showsCover())
            return bar.self().picture().pixmap;
        Desktop &desktop = s.window<Desktop>();
        return desktop.isLoaded() ? desktop.self().picture().pixmap : QPixmap();
    });
}

template<class W>
void PelorixShell::make()
{
    auto window = std::make_unique<W>(m_shell);
    m_shell.add(*window, window.get());
    m_windows.push_back(std::move(window));
}

PelorixShell::~PelorixShell()
{
    m_displays.reset();
    // Windows before the clock their timers run on: the browser first, then
    // the others, newest first.
    m_browser.reset();
    while (!m_windows.empty())
        m_windows.pop_back();
    m_shell.links = {};
}

QString PelorixShell::browserLibraryName() { return QStringLiteral("libpelorix-browser.so"); }

void PelorixShell::link()
{
    Shell &s = m_shell;
    WindowLinks &l = s.links;
    l.handOverToCover = [&s] {
        s.window<StatusBar>().show();
        s.window<Desktop>().show();
        // The cover lies over the desktop and has the keys (Enter rolls it up).
        s.screen().activate(&s.window<StatusBar>());
        // The desktop's load read the password: with one in force the
        // screen is locked from now until the login.
        if (s.window<PasswordModule>().KeyLock == 1)
            s.window<PasswordModule>().lockScreen();
    };
    l.putWallpaper = [&s](const host::Picture &p) { s.window<Desktop>().showWallpaper(p); };
    l.putLockWallpaper
            = [&s](const host::Picture &p) { s.window<StatusBar>().showLockWallpaper(p); };
    l.keepDesignWallpaper = [&s] { s.window<Desktop>().showDesignWallpaper(); };
    l.whereDailyPictureIs = [&s] { return s.window<Desktop>().picPath(); };
    l.moveDesktopIcon = [&s](int index, double left, double top) {
        s.window<Desktop>().placeIcon(index, left, top);
    };
    l.tellTime = [this, &s](const QString &time, const QString &date) {
        s.window<StatusBar>().showClock(time, date);
        // A wallpaper or cover that changed shows on the other screens
        // within the second.
        if (m_displays)
            m_displays->refresh();
    };
    l.installedVersion = [&s] { return s.window<SettingsWindow>().localVersion(); };
    l.reportUpdateResult
            = [&s](const QString &text) { s.window<SettingsWindow>().setResult(text); };
    l.openAppStore = [&s] { s.window<AppStoreWindow>().show(); };
    l.readPassword = [&s] { s.window<PasswordModule>().LoadPassword(); };
    l.lockEngaged = [&s] { return s.screen().lock().isEngaged(); };
    l.browser = [this] { return loadBrowser(); };
}

Browser *PelorixShell::loadBrowser()
{
    if (m_browser)
        return m_browser.get();
    if (m_browserFailed) {
        // Said every time a page is asked for, not only the first.
        m_shell.message().showNotice(kBrowserMissing);
        return nullptr;
    }
    QString folder = m_shell.config().libraryFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    m_browserLibrary
            = std::make_unique<QPluginLoader>(folder + QLatin1Char('/') + browserLibraryName());
    auto *plugin = qobject_cast<BrowserPlugin *>(m_browserLibrary->instance());
    if (plugin)
        m_browser = plugin->create(m_shell);
    if (!m_browser) {
        // Not tried again in this run; the rest of the system goes on
        // without a browser.
        m_browserFailed = true;
        m_shell.message().showNotice(kBrowserMissing);
    }
    return m_browser.get();
}
