#include "systemwindow.h"

#include "bootscreen.h"
#include "configstore.h"
#include "desktopicons.h"
#include "imagestore.h"
#include "messagewindow.h"
#include "shell.h"
#include "systemcommands.h"

#include "net/http.h"
#include "host/screen.h"
#include "host/units.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {
constexpr auto kAsap = 1ms;
constexpr auto kUpdatePoll = 700ms;
constexpr auto kClockTick = 1000ms;
} // namespace

SystemElements::SystemElements(QWidget *, Shell &shell)
    : Lockpaperservice(shell.clock(), kAsap, false)
    , Getpicservice(shell.clock(), kAsap, false)
    , Getpicurlservice(shell.clock(), kAsap, false)
    , Iconservice(shell.clock(), kAsap, false)
    , Fileservice(shell.clock(), kAsap, false)
    , Autoupdateservice(shell.clock(), kAsap, false)
    , Wallpaperservice(shell.clock(), kAsap, false)
    , Updateservice(shell.clock(), kUpdatePoll, false)
    , 状态检测(shell.clock(), kClockTick, true)
{
}

SystemWindow::SystemWindow(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("System"), 4560, 3015, host::StartPosition::CenterScreen, 0, 0,
              Qt::white},
             shell)
{
}

SystemWindow::~SystemWindow()
{
    // The services' timers outlive this part of the window by a moment (the
    // elements go with the base), and the clock asks their idle tests while
    // it lets them go: those tests read this window, so they go first.
    if (isLoaded()) {
        e().Wallpaperservice.setIdleWhen({});
        e().Lockpaperservice.setIdleWhen({});
    }
}

void SystemWindow::wire(SystemElements &e)
{
    e.Fileservice.setHandler([this] { fileTick(); });
    e.Getpicurlservice.setHandler([this] { dailyPageTick(); });
    // The boot waits on the daily page: its reading comes as soon as the
    // page is there, not a frame later.
    // A page read through it is taken up as soon as it is there: the
    // daily page by the boot's poll, the weather page by its window's.
    e.Spareserver.setOnReady([this, &e] {
        e.Getpicurlservice.dueNow();
        if (const std::function<void()> arrived = std::exchange(m_weatherArrived, {}))
            arrived();
    });
    e.Getpicservice.setHandler([this] { getPictureTick(); });
    e.Iconservice.setHandler([this] { iconTick(); });
    e.Lockpaperservice.setHandler([this] { lockpaperTick(); });
    e.Wallpaperservice.setHandler([this] { wallpaperTick(); });
    e.Autoupdateservice.setHandler([this] { autoupdateTick(); });
    e.Updateservice.setHandler([this] { updateTick(); });
    e.状态检测.setHandler([this] { clockTick(); });
}

void SystemWindow::loaded()
{
    Shell &shell = context();
    if (shell.links.readPassword)
        shell.links.readPassword();
    e().Fileservice.setEnabled(true);
    // Nothing could be kept where the system would keep it: the boot stops,
    // as for a missing file, and its notice names the folder.
    if (!shell.config().unwritableFolder.isEmpty())
        shell.FilesMissing = true;
    // What writes cut short by a power loss left behind (a copy of key.ini
    // among them) goes before anything reads the folder.
    config::removeStrayTemporaries(shell.programFolder());
    recordScreen();
    watchSettings();
}

void SystemWindow::recordScreen()
{
    const host::Screen &screen = context().screen();
    ScreenWidth = host::toInt32(screen.widthTwips() / screen.twipsPerPixelX());
    ScreenHeight = host::toInt32(screen.heightTwips() / screen.twipsPerPixelY());
    // The resolution line names the screen's real pixels, also where the
    // shell draws larger than one pixel per design pixel.
    const QSize real = screen.devicePixels();
    Screensize = QString::number(real.width()) + QLatin1Char('*') + QString::number(real.height());
}

void SystemWindow::screenResized()
{
    if (isLoaded())
        recordScreen();
}

void SystemWindow::watchSettings()
{
    // The wallpaper services poll their files on every tick; while a file is
    // unchanged the tick has nothing to do, so the clock may sleep through
    // it and a change of the file wakes it.
    Shell &shell = context();
    const QString wallpaperFile = shell.path(config::files::desktopWallpaper());
    const QString lockFile = shell.path(config::files::lock());
    e().Wallpaperservice.setIdleWhen([this, wallpaperFile] {
        return (Wallpaper == 0 || Wallpaper == 1) && m_wallpaperStamp.size >= 0
                && stampOf(wallpaperFile) == m_wallpaperStamp;
    });
    e().Lockpaperservice.setIdleWhen([this, lockFile] {
        return Lockpaper != 0 && Lockpaper != 1 && m_lockStamp.size >= 0
                && stampOf(lockFile) == m_lockStamp;
    });
    m_watcher = std::make_unique<QFileSystemWatcher>();
    const QString folder = shell.path(config::files::folder());
    const auto rewatch = [this, folder, wallpaperFile, lockFile] {
        m_watcher->addPath(folder);
        for (const QString &f : {wallpaperFile, lockFile}) {
            if (QFileInfo::exists(f))
                m_watcher->addPath(f);
        }
    };
    rewatch();
    const auto changed = [this, rewatch](const QString &) {
        rewatch();
        context().clock().wake();
    };
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     changed);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), changed);
}

void SystemWindow::fileTick()
{
    Shell &shell = context();
    if (!shell.FilesMissing)
        return;
    const QString unwritable = shell.config().unwritableFolder;
    shell.message().showNotice(
            unwritable.isEmpty()
                    ? QStringLiteral("系统文件丢失！请前往官网下载完整的Pelorix OS文件。")
                    : QStringLiteral("无法写入用户数据文件夹：") + unwritable);
    shell.boot().stopForMissingFiles();
    e().Fileservice.setEnabled(false);
}

void SystemWindow::dailyPageTick()
{
    SystemElements &e = this->e();
    if (e.Spareserver.busy())
        return;
    e.Getpicurlservice.setEnabled(false);
    // A newer picture is downloaded first; without one the boot goes on.
    if (context().commands().ReadDailyPicturePage(e.Spareserver.documentText()))
        e.Getpicservice.setEnabled(true);
    else
        context().boot().pictureSettled();
}

void SystemWindow::getPictureTick()
{
    Shell &shell = context();
    // The download runs beside the screen, which keeps drawing the boot;
    // the boot goes on when it ends. A failed one leaves the old picture.
    e().Getpicservice.setEnabled(false);
    host::Http::downloadLater(
            QUrl(shell.commands().DailyPictureUrl), shell.commands().dailyPictureFile(),
            &m_transfers, [this](bool) { context().boot().pictureSettled(); },
            // Only a picture replaces the last good one.
            &host::isPicture);
}

void SystemWindow::iconTick()
{
    Shell &shell = context();
    for (int i = 0; i < int(desktopIcons().size()); ++i) {
        // A line without its tags leaves the icon where it is.
        const auto pos = config::parseIconPosition(config::readFirstLine(
                shell.path(config::files::icon(desktopIcons()[size_t(i)].file))));
        if (pos && shell.links.moveDesktopIcon)
            shell.links.moveDesktopIcon(i, pos->x(), pos->y());
    }
    e().Iconservice.setEnabled(false);
}

void SystemWindow::lockpaperTick()
{
    Shell &shell = context();
    const QString file = shell.path(config::files::lock());
    m_lockStamp = stampOf(file);
    Lockpaper = config::readLeadingNumber(file).value_or(kUnreadable);
    if (Lockpaper == 0 || Lockpaper == 1) {
        if (shell.links.putLockWallpaper)
            shell.links.putLockWallpaper(shell.images().picture(Imagestore::wallpaper(Lockpaper)));
        e().Lockpaperservice.setEnabled(false);
    }
}

SystemWindow::Stamp SystemWindow::stampOf(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}

void SystemWindow::wallpaperTick()
{
    Shell &shell = context();
    const QString file = shell.path(config::files::desktopWallpaper());
    // While the choice is a built-in picture the service runs for the whole
    // run; reread the file only when it changed.
    const Stamp stamp = stampOf(file);
    if (stamp.size < 0 || !(stamp == m_wallpaperStamp) || (Wallpaper != 0 && Wallpaper != 1)) {
        Wallpaper = config::readLeadingNumber(file).value_or(kUnreadable);
        m_wallpaperStamp = stamp;
    }
    if (Wallpaper == 0 || Wallpaper == 1) {
        if (shell.links.putWallpaper)
            shell.links.putWallpaper(shell.images().picture(Imagestore::wallpaper(Wallpaper)));
    } else if (Wallpaper == 2) {
        // A missing or undecodable daily picture keeps the current wallpaper.
        const QString path
                = shell.links.whereDailyPictureIs ? shell.links.whereDailyPictureIs() : QString();
        const host::Picture daily = host::Picture::fromFile(path);
        if (!daily.isNull() && shell.links.putWallpaper)
            shell.links.putWallpaper(daily);
        else if (shell.links.keepDesignWallpaper)
            shell.links.keepDesignWallpaper();
        shell.images().releaseUnused();
        e().Wallpaperservice.setEnabled(false);
    } else if (shell.links.keepDesignWallpaper) {
        shell.links.keepDesignWallpaper();
    }
}

void SystemWindow::autoupdateTick()
{
    AutoUpdate = config::readLeadingNumber(context().path(config::files::update()))
                         .value_or(kUnreadable);
    e().Autoupdateservice.setEnabled(false);
}

void SystemWindow::updateTick()
{
    Shell &shell = context();
    if (e().连接远程服务器.busy()) {
        if (shell.links.reportUpdateResult)
            shell.links.reportUpdateResult(QStringLiteral("正在连接至远程服务器..."));
        return;
    }
    e().Updateservice.setEnabled(false);
    shell.commands().CheckUpdate(e().连接远程服务器.documentText(), AutoUpdate);
}

void SystemWindow::fetchDailyPage()
{
    m_weatherArrived = {};
    e().Spareserver.navigate(context().sites().daily);
    e().Getpicurlservice.setEnabled(true);
}

void SystemWindow::handOver()
{
    SystemElements &e = this->e();
    e.Fileservice.setEnabled(false);
    e.Wallpaperservice.setEnabled(true);
    e.Autoupdateservice.setEnabled(true);
}

void SystemWindow::placeIcons() { e().Iconservice.setEnabled(true); }

void SystemWindow::applyLockWallpaper()
{
    // The cover shows its wallpaper from its first frame: the service's
    // first tick runs now, and it keeps polling only while "Lock.ini" holds
    // no choice.
    e().Lockpaperservice.setEnabled(true);
    lockpaperTick();
}

void SystemWindow::prepareWallpapers()
{
    Shell &shell = context();
    for (const QString &file :
         {shell.path(config::files::lock()), shell.path(config::files::desktopWallpaper())}) {
        const qint32 choice = config::readLeadingNumber(file).value_or(kUnreadable);
        if (choice == 0 || choice == 1)
            shell.images().prepare(Imagestore::wallpaper(choice));
    }
}

void SystemWindow::startUpdateCheck()
{
    SystemElements &e = this->e();
    e.连接远程服务器.setSilent(true);
    e.连接远程服务器.navigate(context().sites().developer);
    e.Updateservice.setEnabled(true);
}

void SystemWindow::watchUpdateCheck() { e().Updateservice.setEnabled(true); }

void SystemWindow::settingsClosed()
{
    e().Autoupdateservice.setEnabled(true);
    e().Wallpaperservice.setEnabled(true);
}

void SystemWindow::readWeatherPage(std::function<void()> arrived)
{
    m_weatherArrived = std::move(arrived);
    e().Spareserver.setSilent(true);
    e().Spareserver.navigate(context().sites().weather);
}

bool SystemWindow::weatherPageLoading() { return e().Spareserver.busy(); }

QString SystemWindow::weatherPageText() { return e().Spareserver.documentText(); }

QString SystemWindow::timeText(const QDateTime &t) { return t.toString(QStringLiteral("H:mm:ss")); }

QString SystemWindow::dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy/M/d")); }

void SystemWindow::clockTick()
{
    Shell &shell = context();
    const QDateTime now = shell.now();
    if (shell.links.tellTime)
        shell.links.tellTime(timeText(now), dateText(now.date()));
}
