/*
 * Runs the desktop's small menu with its single entry. wire() sets the background picture and
 * makes a click on the entry show the wallpaper notice and hide the menu. loaded() makes the menu
 * translucent. dismiss() hides it rather than unloading it, and focusEntry() puts keyboard focus
 * on the entry.
 */
#include "contextmenu.h"

#include "core/assets.h"
#include "core/messagewindow.h"
#include "core/shell.h"
#include "core/systemcommands.h"
#include "desktop.h"

#include "host/accessible.h"

ContextMenuElements::ContextMenuElements(QWidget *surface, Shell &)
    : Label1(surface, QStringLiteral("壁纸信息"))
{
    Label1.setGeometry(0, 120, 2655, 375);
    Label1.setAlignment(Qt::AlignHCenter);
    Label1.setFont(host::designFont(QStringLiteral("微软雅黑"), 10.5, true));
    Label1.widget()->setCursor(Qt::PointingHandCursor);
    host::describe(Label1, QAccessible::MenuItem, QStringLiteral("壁纸信息"));
}

ContextMenu::ContextMenu(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("右键菜单"), 2730, 630, host::StartPosition::Manual, 0, 0, Qt::white},
             shell)
{
}

void ContextMenu::wire(ContextMenuElements &e)
{
    self().setPicture(assets::picture(QStringLiteral("context-menu.jpg")));
    e.Label1.onClick = [this] {
        context().message().showNotice(wallpaperInformation(), true);
        hide();
    };
}

void ContextMenu::loaded()
{
    makeLayered();
    setOpacity(kOpacity);
}

QString ContextMenu::wallpaperInformation()
{
    // Built-in wallpapers are the image store's own pictures; a picture read
    // from a file never is.
    if (context().window<Desktop>().showsBuiltInWallpaper())
        return QStringLiteral("This is a system image");
    // Any other picture gets the daily-picture text the commands object holds.
    return context().commands().DailyPictureInfo;
}

bool ContextMenu::dismiss()
{
    hide();
    return true;
}

void ContextMenu::focusEntry() { e().Label1.widget()->setFocus(Qt::TabFocusReason); }
