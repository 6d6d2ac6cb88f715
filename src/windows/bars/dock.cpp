/*
 * Builds the dock, four image buttons in a row that each show a window on a left press, while a
 * right press on the dock itself shows the context menu. wire() binds the presses to the shell's
 * windows. loaded() positions the dock, keeps it topmost and makes it translucent. screenResized()
 * repositions it only once it is loaded, since the placement reads the form's own width.
 */
#include "dock.h"

#include "core/browser.h"
#include "apps/settings/settingswindow.h"
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "core/assets.h"
#include "core/chrome.h"
#include "core/shell.h"
#include "core/systemwindow.h"
#include "desktop/contextmenu.h"

#include "host/accessible.h"
#include "host/screen.h"

#include <limits>

namespace {
const char *const kIcons[]
        = {"dock-video.png", "dock-browser.png", "dock-settings.png", "dock-files.png"};
}

DockElements::DockElements(QWidget *surface, Shell &)
    : 视频播放器按钮(surface)
    , 浏览器按钮(surface)
    , 系统设置按钮(surface)
    , 系统文件按钮(surface)
{
    host::Image *buttons[] = {&视频播放器按钮, &浏览器按钮, &系统设置按钮, &系统文件按钮};
    for (int i = 0; i < 4; ++i) {
        // The buttons are 960 twips wide at 1920-twip steps from 480, so the fourth spans 6240 to
        // 7200, inside kWidth of 7695.
        buttons[i]->setGeometry(480 + i * 1920, 120, 960, 960);
        buttons[i]->setPicture(assets::picture(QString::fromLatin1(kIcons[i])));
    }
    host::describe({{&视频播放器按钮, QAccessible::Button, QStringLiteral("视频播放器")},
                    {&浏览器按钮, QAccessible::Button, QStringLiteral("浏览器")},
                    {&系统设置按钮, QAccessible::Button, QStringLiteral("系统设置")},
                    {&系统文件按钮, QAccessible::Button, QStringLiteral("我的文件")}});
}

Dock::Dock(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("Dock栏"), kWidth, kHeight, host::StartPosition::Manual, 0, 0,
              QColor(236, 238, 244)},
             shell)
{
}

void Dock::wire(DockElements &e)
{
    Shell &shell = context();
    const auto launcher = [](host::Image &button, host::Form &window) {
        // The lambda holds a reference to the window that shell.window returned while wiring, so
        // each press shows that same form.
        button.onMouseDown = host::onLeft([&window] { window.show(); });
    };
    launcher(e.视频播放器按钮, shell.window<VideoPlayer>());
    // The browser's library is loaded on the first press, not with the dock.
    e.浏览器按钮.onMouseDown = host::onLeft([&shell] {
        if (Browser *browser = shell.browser())
            browser->window().show();
    });
    launcher(e.系统设置按钮, shell.window<SettingsWindow>());
    launcher(e.系统文件按钮, shell.window<MyFilesWindow>());
    self().onMouseDown = [&shell](int b, int, double, double) {
        if (b == host::RightButton)
            shell.window<ContextMenu>().show();
    };
}

double Dock::topOn(qint32 screenHeightPixels)
{
    // The pixel height times 15 is a whole number; past the 32-bit range it
    // is held at the range's end instead of failing.
    const qint64 product = qint64(screenHeightPixels) * 15;
    const double twips = double(std::min<qint64>(product, std::numeric_limits<qint32>::max()));
    // On a 1080-pixel screen (16200 twips), 16200 / 1.09 is about 14862 and 16200 - 1425 is 14775,
    // so the top is 14775. On a 2160-pixel screen the division wins (about 29725 against 30975).
    // The max with zero keeps the top from going negative on a screen shorter than the dock.
    return std::min(twips / 1.09, std::max(0.0, twips - kHeight));
}

void Dock::placeOnScreen()
{
    Shell &shell = context();
    setTop(topOn(shell.system().screenHeight()));
    // Centred on the screen's width in twips.
    setLeft(shell.screen().widthTwips() / 2 - width() / 2);
}

void Dock::screenResized()
{
    if (isLoaded())
        placeOnScreen();
}

void Dock::loaded()
{
    placeOnScreen();
    setTopmost(true);
    makeLayered();
    setOpacity(kOpacity);
}
