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
#include "bars/sidebar.h"
#include "bars/statusbar.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"
#include "desktop/passwordmodule.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QPluginLoader>

struct PelorixShell::Windows
{
    std::unique_ptr<PasswordModule> password;
    std::unique_ptr<BootScreen> boot;
    std::unique_ptr<SystemWindow> system;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<MenuBar> menuBar;
    std::unique_ptr<Dock> dock;
    std::unique_ptr<ContextMenu> contextMenu;
    std::unique_ptr<SettingsWindow> settings;
    std::unique_ptr<MyFilesWindow> myFiles;
    std::unique_ptr<VideoPlayer> videoPlayer;
    std::unique_ptr<AnimeAssistant> animeAssistant;
    std::unique_ptr<Sidebar> sidebar;
    std::unique_ptr<AppStoreWindow> appStore;
    std::unique_ptr<WeatherWindow> weather;
    std::unique_ptr<ImageViewer> imageViewer;
    std::unique_ptr<MessageWindow> message;
};

namespace {
constexpr int kPixmapCacheKb = 2048;
const auto kBrowserMissing = QStringLiteral("浏览器组件无法加载，请重新安装 Pelorix OS。");
} // namespace

PelorixShell::PelorixShell(HostConfig config)
    : m_shell(std::move(config))
    , m_windows(std::make_unique<Windows>())
{
    // Qt keeps every pixmap a list icon or a styled control was drawn from
    // in this cache, referenced, up to its limit (10 MB by default): each
    // opening of a window with new thumbnails would add its pictures until
    // then. The shell's styled controls need far less.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    Windows &w = *m_windows;
    Shell &s = m_shell;
    // The order of creation is the order of stacking among equals. Each
    // window is findable as soon as it exists: later ones reach earlier
    // ones from their constructors.
    Shell::Windows &f = s.windows;
    const auto make = [&s](auto &owner, auto *&found) {
        owner = std::make_unique<std::remove_reference_t<decltype(*owner)>>(s);
        found = owner.get();
    };
    make(w.password, f.password);
    make(w.boot, f.boot);
    make(w.system, f.system);
    make(w.desktop, f.desktop);
    make(w.statusBar, f.statusBar);
    make(w.menuBar, f.menuBar);
    make(w.dock, f.dock);
    make(w.contextMenu, f.contextMenu);
    make(w.settings, f.settings);
    make(w.myFiles, f.myFiles);
    make(w.videoPlayer, f.videoPlayer);
    make(w.animeAssistant, f.animeAssistant);
    make(w.sidebar, f.sidebar);
    make(w.appStore, f.appStore);
    make(w.weather, f.weather);
    make(w.imageViewer, f.imageViewer);
    // Last, so that it is raised above the windows it reports on.
    make(w.message, f.message);
    link();
}

PelorixShell::~PelorixShell()
{
    // Forms first, newest first: their elements hold timers of the clock.
    Windows &w = *m_windows;
    w.message.reset();
    w.imageViewer.reset();
    w.weather.reset();
    w.appStore.reset();
    w.sidebar.reset();
    w.animeAssistant.reset();
    w.videoPlayer.reset();
    m_browser.reset();
    w.myFiles.reset();
    w.settings.reset();
    w.contextMenu.reset();
    w.dock.reset();
    w.menuBar.reset();
    w.statusBar.reset();
    w.desktop.reset();
    w.system.reset();
    w.boot.reset();
    m_shell.windows = {};
    m_shell.links = {};
}

QString PelorixShell::browserLibraryName() { return QStringLiteral("libpelorix-browser.so"); }

void PelorixShell::link()
{
    Shell &s = m_shell;
    WindowLinks &l = s.links;
    l.showCoverAndDesktop = [&s] {
        s.statusBar().show();
        s.desktop().show();
        // The desktop's load read the password: with one in force the
        // screen is locked from now until the login.
        if (s.password().KeyLock == 1)
            s.password().lockScreen();
    };
    l.desktop = &s.desktop();
    l.cover = &s.statusBar();
    l.dailyPicturePath = [&s] { return s.desktop().PicPath; };
    l.placeIcon = [&s](int index, double left, double top) {
        DesktopElements &d = s.desktop().e();
        host::PictureBox *const icons[] = {&d.Bilibili, &d.OSstore, &d.Weather};
        if (index >= 0 && index < 3)
            s.desktop().placeIcon(*icons[index], left, top);
    };
    l.showClock = [&s](const QString &time, const QString &date) {
        s.statusBar().showClock(time, date);
    };
    l.localVersion = [&s] { return s.settings().localVersion(); };
    l.showUpdateResult = [&s](const QString &text) { s.settings().setResult(text); };
    l.openStore = [&s] { s.appStore().show(); };
    l.loadPassword = [&s] { s.password().LoadPassword(); };
    l.isLocked = [&s] { return s.password().KeyLock == 1; };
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
