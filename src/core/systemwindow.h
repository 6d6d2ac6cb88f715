#pragma once

#include "host/clock.h"
#include "host/form.h"
#include "host/pagereader.h"

#include <QDateTime>
#include <QFileSystemWatcher>

#include <memory>

class Shell;

struct SystemElements
{
    SystemElements(QWidget *surface, Shell &shell);
    host::Timer Lockpaperservice;
    host::Timer Getpicservice;
    host::Timer Getpicurlservice;
    host::Timer Iconservice;
    host::Timer Fileservice;
    host::Timer Autoupdateservice;
    host::Timer Wallpaperservice;
    host::Timer Updateservice;
    host::Timer 状态检测;
    host::PageReader Spareserver;
    host::PageReader 连接远程服务器;
};

// The hidden service window: nine timers that apply the configuration files,
// watch for missing files during the boot, fetch the daily picture, run the
// update check and keep the status-bar clock; two hidden web views.
class SystemWindow final : public host::FormOf<SystemElements, Shell>
{
public:
    explicit SystemWindow(Shell &shell);

    // A value that is not a number in its file.
    static constexpr qint32 kUnreadable = -1;

    qint32 AutoUpdate = 0;
    qint32 Wallpaper = kUnreadable;
    qint32 Lockpaper = kUnreadable;
    qint32 ScreenWidth = 0;
    qint32 ScreenHeight = 0;
    QString Screensize;

    // The status-bar clock's texts.
    static QString timeText(const QDateTime &t);
    static QString dateText(const QDate &d);

private:
    void wire(SystemElements &e) override;
    void loaded() override;
    void fileTick();
    void getPictureTick();
    void iconTick();
    void lockpaperTick();
    void wallpaperTick();
    void autoupdateTick();
    void updateTick();
    void clockTick();

    // Skips rereading a setting file whose size and time have not changed.
    struct Stamp
    {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };
    Stamp m_wallpaperStamp;
    Stamp m_lockStamp;
    Stamp stampOf(const QString &path) const;
    void watchSettings();
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QObject m_transfers; // receives the daily picture download; gone with the window
};
