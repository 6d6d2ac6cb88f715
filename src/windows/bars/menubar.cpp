/*
 * Runs the side panel with shut-down and lock buttons that slides in from the right. loaded()
 * parks the panel at the screen's right edge, stores that left in PanelLeft and starts Timer1.
 * Each tick moves PanelLeft kSlideStep twips left until the panel's right edge reaches the
 * screen's, then stops the timer. The lock button reloads the password, locks when KeyLock is 1,
 * reloads the status bar and unloads the panel.
 */
#include "menubar.h"

#include "core/assets.h"
#include "core/messagewindow.h"
#include "core/shell.h"
#include "desktop/passwordmodule.h"
#include "statusbar.h"

#include "host/accessible.h"
#include "host/screen.h"
#include "host/units.h"

#include <QToolTip>

using namespace std::chrono_literals;

namespace {
constexpr auto kSlideInterval = 1ms;
}

MenuBarElements::MenuBarElements(QWidget *surface, Shell &shell)
    : Lockscreen(surface)
    , Shutdown(surface)
    , Timer1(shell.clock(), kSlideInterval, false)
{
    Lockscreen.setGeometry(120, 1920, 480, 480);
    Lockscreen.setPicture(assets::picture(QStringLiteral("padlock.png")));
    Shutdown.setGeometry(120, 1200, 480, 480);
    Shutdown.setPicture(assets::picture(QStringLiteral("power.png")));
    Shutdown.widget()->setToolTip(QStringLiteral("退出系统"));
    host::describe({{&Lockscreen, QAccessible::Button, QStringLiteral("锁定屏幕")},
                    {&Shutdown, QAccessible::Button, QStringLiteral("退出系统")}});
}

MenuBar::MenuBar(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("菜单栏"), 720, 3015, host::StartPosition::Manual, 0, 0,
              QColor(240, 240, 240)},
             shell)
{
}

void MenuBar::wire(MenuBarElements &e)
{
    Shell &shell = context();
    e.Timer1.setHandler([this] { slideTick(); });
    e.Shutdown.onMouseDown = host::onLeft([&shell] { shell.message().askExit(true); });
    e.Lockscreen.onMouseDown = host::onLeft([this, &shell] {
        // The stored password is read again, as at start: one set since
        // then locks too.
        shell.window<PasswordModule>().LoadPassword();
        if (shell.window<PasswordModule>().KeyLock == 1)
            shell.window<PasswordModule>().lockScreen();
        // Unloading first makes show() load the status bar again, and its loaded() sets the cover
        // back up.
        shell.window<StatusBar>().unload();
        shell.window<StatusBar>().show();
        unload();
    });
}

void MenuBar::loaded()
{
    MenuBarElements &e = this->e();
    const host::Screen &screen = context().screen();
    PanelLeft = host::toInt32(screen.widthTwips());
    makeLayered();
    setOpacity(kOpacity);
    e.Shutdown.move(100, screen.heightTwips() - 1000);
    // The lock button stands 600 twips above shut-down and 15 twips further left.
    e.Lockscreen.move(e.Shutdown.left() - 15, e.Shutdown.top() - 600);
    // The left edge starts at the screen's width, with the whole panel off screen, and the slide
    // brings it in.
    setGeometry(screen.widthTwips(), 400, 720, screen.heightTwips() - 400);
    e.Timer1.setEnabled(true);
}

void MenuBar::screenResized()
{
    // Laid out again at the new edge, where it has slid in.
    if (!isLoaded())
        return;
    MenuBarElements &e = this->e();
    const host::Screen &screen = context().screen();
    e.Shutdown.move(100, screen.heightTwips() - 1000);
    e.Lockscreen.move(e.Shutdown.left() - 15, e.Shutdown.top() - 600);
    setGeometry(screen.widthTwips() - width(), 400, 720, screen.heightTwips() - 400);
    // PanelLeft follows the new left, so a slide still running goes on from the right place.
    PanelLeft = host::toInt32(left());
}

void MenuBar::slideTick()
{
    const double screenWidth = context().screen().widthTwips();
    PanelLeft -= kSlideStep;
    setLeft(PanelLeft);
    // With a 28800-twip screen and a 720-wide panel the target is 28080. The 15th tick puts the
    // left at 28050, past the target, so it is set to 28080 and the timer stops.
    if (screenWidth - width() > left()) {
        setLeft(screenWidth - width());
        e().Timer1.setEnabled(false);
    }
}

bool MenuBar::dismiss()
{
    // Unloading rather than hiding means the panel is laid out and slid in afresh the next time it
    // is loaded.
    unload();
    return true;
}
