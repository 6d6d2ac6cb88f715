/*
 * Runs the boot window: on load it places the name and the bar, then each Timer1 tick adds
 * kProgressStep to ProgressCount and widens the bar only while every file of the stage the count
 * lies in exists. Once the count reaches the frame's width and the key file exists, it starts the
 * daily page fetch and the wallpaper decoding and stops Timer1. pictureSettled() then starts
 * Timer2, whose ticks lower BootAlpha until the window hands over to the system and unloads.
 */
#include "bootscreen.h"

#include "configstore.h"
#include "desktopicons.h"
#include "shell.h"
#include "systemwindow.h"

#include "host/framelog.h"
#include "host/screen.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {
constexpr auto kProgressInterval = 1ms;
constexpr auto kFadeInterval = 4ms;
} // namespace

BootElements::BootElements(QWidget *surface, Shell &shell)
    : 开机Logo(surface, QStringLiteral("Pelorix OS"))
    , 进度条边框(surface, Qt::white)
    , Progress(surface, Qt::white)
    , Timer1(shell.clock(), kProgressInterval, true)
    , Timer2(shell.clock(), kFadeInterval, false)
{
    开机Logo.setForeColor(Qt::white);
    开机Logo.setFont(host::designFont(QStringLiteral("微软雅黑"), 36, true));
    开机Logo.setGeometry(0, 0, 4080, 960);
    进度条边框.setGeometry(0, 0, 4080, 255);
    Progress.setGeometry(0, 0, 0, 255);
}

BootScreen::BootScreen(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("开机界面"), 0, 0, host::StartPosition::Maximized, 0, 0, Qt::black},
             shell)
{
}

void BootScreen::wire(BootElements &e)
{
    e.Timer1.setHandler([this] { progressTick(); });
    e.Timer2.setHandler([this] { fadeTick(); });
}

// The name stands 1600 twips left of the screen's centre, its top at half the height; the frame
// sits 3000 twips lower with the name's left and width, and the bar starts at the frame's top-left
// corner.
void BootScreen::placeOnScreen()
{
    BootElements &e = this->e();
    const host::Screen &screen = context().screen();
    e.开机Logo.move(screen.widthTwips() / 2 - 1600, screen.heightTwips() / 2);
    e.进度条边框.setTop(e.开机Logo.top() + 3000);
    e.进度条边框.setLeft(e.开机Logo.left());
    e.进度条边框.setWidth(e.开机Logo.width());
    e.Progress.setTop(e.进度条边框.top());
    e.Progress.setLeft(e.进度条边框.left());
}

// Only a loaded window is placed again, since e() would load it and restart the boot.
void BootScreen::screenResized()
{
    host::Form::screenResized();
    if (isLoaded())
        placeOnScreen();
}

void BootScreen::loaded()
{
    BootElements &e = this->e();
    placeOnScreen();
    e.Progress.setWidth(0);
    BootAlpha = 255;
    ProgressCount = 0;
    SystemWindow &system = context().system();
    system.show();
    system.hide();
    host::logAnimation("boot-progress", true);
    e.Timer1.setEnabled(true);
}

bool BootScreen::fadeByColour(int alpha)
{
    // Nothing else is on the screen while the boot fades, and white over
    // black at an opacity is a grey: the name and the bar turn that grey,
    // and nothing else of the screen is drawn again.
    const int level = std::clamp(alpha, 0, 255);
    const QColor grey(level, level, level);
    BootElements &e = this->e();
    e.开机Logo.setForeColor(grey);
    e.进度条边框.setBorderColor(grey);
    e.Progress.setBackColor(grey);
    return true;
}

void BootScreen::progressTick()
{
    Shell &shell = context();
    BootElements &e = this->e();
    ProgressCount += kProgressStep;
    const double w = e.进度条边框.width();
    const auto exists
            = [&shell](const QString &file) { return config::fileExists(shell.path(file)); };
    namespace files = config::files;
    struct Stage
    {
        double low; // exclusive; below 0 for the first stage
        double high; // exclusive
        QStringList files;
    };
    QStringList iconFiles;
    for (const DesktopIcon &icon : desktopIcons())
        iconFiles << files::icon(icon.file);
    // Each stage is an open range of widths: with a frame 4080 wide the bounds are 816, 1632, 2400
    // and 3264. A count of 900 lies in the second stage and widens the bar only if the key file
    // exists; a count exactly on a bound matches no stage and leaves the bar as it was.
    const Stage stages[] = {
            {-1, w / 5, {files::desktopWallpaper()}},
            {w / 5, w / 2.5, {files::key()}},
            {w / 2.5, w / 1.7, {files::lock()}},
            {w / 1.7, w / 1.25, {files::update()}},
            {w / 1.25, w, iconFiles},
    };
    // Every stage is checked on every tick, not only the current one: a missing file in any stage
    // sets FilesMissing at once. An empty icon list counts as complete.
    for (const Stage &stage : stages) {
        bool all = true;
        for (const QString &file : stage.files)
            all = exists(file) && all;
        const double count = ProgressCount;
        const bool inRange = (stage.low < 0 || count > stage.low) && count < stage.high;
        if (inRange && all)
            e.Progress.setWidth(ProgressCount);
        else if (!all)
            shell.FilesMissing = true;
    }
    // Until the key file exists the timer keeps running and the count keeps growing; with a frame
    // 4080 wide the end comes at the 41st tick, count 4100, and the bar takes the name's full
    // width.
    if (ProgressCount >= w && exists(files::key())) {
        e.Progress.setWidth(e.开机Logo.width());
        host::logAnimation("boot-progress", false);
        shell.system().fetchDailyPage();
        // Decoded while the boot waits for the daily picture, the wallpapers
        // are ready when the cover and the desktop appear.
        shell.system().prepareWallpapers();
        e.Timer1.setEnabled(false);
    }
}

void BootScreen::fadeTick()
{
    Shell &shell = context();
    BootElements &e = this->e();
    // With steps of 15 from 255 the fade reaches 0 after 17 ticks; until then each tick only sets
    // the window's opacity.
    BootAlpha -= kFadeStep;
    makeLayered();
    setOpacity(BootAlpha);
    if (BootAlpha > 0)
        return;
    e.Timer1.setEnabled(false);
    shell.system().handOver();
    shell.FilesMissing = false;
    if (shell.links.handOverToCover)
        shell.links.handOverToCover();
    unload();
}

void BootScreen::pictureSettled()
{
    // Touching an element would load the boot again and restart its
    // progress: only a boot that still runs fades out.
    if (isLoaded())
        e().Timer2.setEnabled(true);
}

void BootScreen::stopForMissingFiles()
{
    if (isLoaded())
        e().Timer1.setEnabled(false);
}
