#pragma once

#include "host/clock.h"
#include "host/form.h"
#include "net/pagereader.h"

#include <QDateTime>
#include <QFileSystemWatcher>

#include <functional>
#include <memory>

class Shell;

struct SystemElements
{
    SystemElements(QWidget *surface, Shell &shell);
    host::Timer Lockpaperservice; // puts the lock wallpaper on the cover
    host::Timer Getpicservice; // downloads the daily picture
    host::Timer Getpicurlservice; // reads the daily-picture page
    host::Timer Iconservice; // places the desktop icons
    host::Timer Fileservice; // stops the boot when a file is missing
    host::Timer Autoupdateservice; // reads the automatic-update switch
    host::Timer Wallpaperservice; // puts the desktop wallpaper
    host::Timer Updateservice; // waits for the developer page, then checks
    host::Timer 状态检测; // the status bar's clock, once a second
    host::PageReader Spareserver; // the daily-picture and weather pages
    host::PageReader 连接远程服务器; // the developer page
};

// The hidden service window: nine timers that apply the configuration files,
// watch for missing files during the boot, fetch the daily picture, run the
// update check and keep the status-bar clock; two hidden web views. Other
// windows start its services through the calls below.
class SystemWindow final : public host::FormOf<SystemElements, Shell>
{
public:
    explicit SystemWindow(Shell &shell);
    ~SystemWindow() override;

    // A value that is not a number in its file.
    static constexpr qint32 kUnreadable = -1;

    qint32 autoUpdate() const { return AutoUpdate; }
    qint32 wallpaper() const { return Wallpaper; }
    qint32 screenHeight() const { return ScreenHeight; }
    const QString &screensize() const { return Screensize; }

    // The boot's bar is full: read the daily-picture page (the boot goes on
    // when the picture has settled).
    void fetchDailyPage();
    // The built-in wallpapers the cover and the desktop will show at the
    // hand-over start decoding beside the screen.
    void prepareWallpapers();
    // The boot's hand-over: the missing-files watch ends, the wallpaper and
    // the automatic-update switch are read.
    void handOver();
    // The desktop has loaded: its icons go to their stored places.
    void placeIcons();
    // The cover has loaded: the lock wallpaper goes on it.
    void applyLockWallpaper();
    // Reads the developer page afresh and checks it for a new version.
    void startUpdateCheck();
    // Checks the developer page as it stands once it has loaded.
    void watchUpdateCheck();
    // The settings window has closed: its choices are read again.
    void settingsClosed();
    // The weather page, read through the hidden web view; arrived is told
    // the moment it has arrived (or failed), so that nobody waits for a
    // poll's next tick.
    void readWeatherPage(std::function<void()> arrived = {});
    bool weatherPageLoading();
    QString weatherPageText();

    // The status-bar clock's texts.
    static QString timeText(const QDateTime &t);
    static QString dateText(const QDate &d);

private:
    friend struct ::Inspect;
    void wire(SystemElements &e) override;
    void loaded() override;
    // The screen's size, as the windows read it.
    void recordScreen();
    void screenResized() override;
    void fileTick();
    void dailyPageTick();
    void getPictureTick();
    void iconTick();
    void lockpaperTick();
    void wallpaperTick();
    void autoupdateTick();
    void updateTick();
    void clockTick();

    qint32 AutoUpdate = 0;
    qint32 Wallpaper = kUnreadable;
    qint32 Lockpaper = kUnreadable;
    qint32 ScreenWidth = 0;
    qint32 ScreenHeight = 0;
    QString Screensize;

    // Skips rereading a setting file whose size and time have not changed.
    struct Stamp
    {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };
    std::function<void()> m_weatherArrived;
    Stamp m_wallpaperStamp;
    Stamp m_lockStamp;
    Stamp stampOf(const QString &path) const;
    void watchSettings();
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QObject m_transfers; // receives the daily picture download; gone with the window
};
