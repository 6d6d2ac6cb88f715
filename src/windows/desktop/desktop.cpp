#include "desktop.h"

#include "contextmenu.h"
#include "passwordmodule.h"

#include "bars/dock.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"
#include "core/assets.h"
#include "core/chrome.h"
#include "core/configstore.h"
#include "core/imagestore.h"
#include "core/messagewindow.h"
#include "core/shell.h"
#include "core/systemwindow.h"

#include "host/accessible.h"
#include "host/screen.h"
#include "host/units.h"

#include <QLineEdit>

namespace {
} // namespace

DesktopElements::DesktopElements(QWidget *surface, Shell &)
    : Bilibili(surface)
    , OSstore(surface)
    , Weather(surface)
    , 密码(surface)
    , 登陆键(surface)
{
    Bilibili.setGeometry(1320, 2760, 1080, 1080);
    Bilibili.setPicture(assets::picture(QStringLiteral("icon-anime.png")));
    OSstore.setGeometry(1320, 4800, 1080, 1080);
    OSstore.setPicture(assets::picture(QStringLiteral("icon-store.png")));
    Weather.setGeometry(1320, 6720, 1080, 1080);
    Weather.setPicture(assets::picture(QStringLiteral("icon-weather.png")));
    for (host::PictureBox *icon : {&Bilibili, &OSstore, &Weather})
        icon->setVisible(false);
    密码.setGeometry(Desktop::kFieldLeft, Desktop::kLoginTop, 2655, 495);
    密码.setFont(host::designFont(QStringLiteral("微软雅黑"), 15, true));
    密码.edit()->setMaxLength(6);
    密码.edit()->setEchoMode(QLineEdit::Password);
    密码.edit()->setStyleSheet(QStringLiteral(
            "QLineEdit { lineedit-password-character: 46; background: rgba(255,255,255,220);"
            " border-radius: 4px; padding-left: 6px; }"));
    密码.setVisible(false);
    登陆键.setGeometry(Desktop::kKeyLeft, Desktop::kLoginTop, 480, 480);
    登陆键.setPicture(assets::picture(QStringLiteral("login-key.png")));
    登陆键.setVisible(false);
    // What a screen reader calls them: an icon by the window it opens.
    for (size_t i = 0; i < desktopIcons().size(); ++i)
        host::describe(*icons()[i], QAccessible::Button, desktopIcons()[i].opens);
    host::describe({{&密码, QAccessible::EditableText, QStringLiteral("密码")},
                    {&登陆键, QAccessible::Button, QStringLiteral("登录")}});
}

Desktop::Desktop(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("桌面"), 0, 0, host::StartPosition::Maximized, 0, 0, Qt::black}, shell)
{
}

void Desktop::wireIcon(host::PictureBox &icon, const DesktopIcon &info)
{
    Shell &shell = context();
    icon.onDoubleClick = [&shell, name = info.opens] {
        if (host::Form *window = shell.windowNamed(name))
            window->show();
    };
    // Enter or Space on a focused icon opens it, as a double click.
    icon.onActivate = icon.onDoubleClick;
    chrome::wireSharedDrag(icon, icon, shell.drag, false);
    icon.onMouseMove
            = [this, &icon, drag = icon.onMouseMove](int button, int shift, double x, double y) {
                  drag(button, shift, x, y);
                  keepInside(icon, icon.left(), icon.top());
              };
    // Every button up over an icon, drag or not, stores where it stands.
    const QString path = shell.path(config::files::icon(info.file));
    icon.onMouseUp
            = [this, &icon, up = icon.onMouseUp, path](int button, int shift, double x, double y) {
                  up(button, shift, x, y);
                  keepInside(icon, icon.left(), icon.top());
                  config::writeLine(path, config::formatIconPosition(icon.left(), icon.top()));
              };
}

void Desktop::placeLoginPanel()
{
    // Designed for a 1920 x 1080 screen: elsewhere the field and its key
    // keep their place relative to the screen's centre line and stand at the
    // same fraction of its height.
    const host::Screen &screen = context().screen();
    DesktopElements &e = this->e();
    constexpr double kDesignWidth = 28800;
    constexpr double kDesignHeight = 16200;
    const double dx = std::floor((screen.widthTwips() - kDesignWidth) / 2);
    const double top = std::floor(kLoginTop * screen.heightTwips() / kDesignHeight);
    e.密码.move(kFieldLeft + dx, top);
    e.登陆键.move(kKeyLeft + dx, top);
}

void Desktop::placeIcon(int index, double left, double top)
{
    if (index >= 0 && index < int(desktopIcons().size()))
        keepInside(*e().icons()[size_t(index)], left, top);
}

void Desktop::keepInside(host::PictureBox &icon, double left, double top)
{
    const host::Screen &screen = context().screen();
    // Below the settled status bar and above the dock.
    constexpr double kBarHeight = StatusBar::kBarHeight;
    const double bottom = Dock::topOn(context().system().screenHeight()) - icon.height();
    const double right = screen.widthTwips() - icon.width();
    icon.move(std::clamp(left, 0.0, std::max(right, 0.0)),
              std::clamp(top, kBarHeight, std::max(bottom, kBarHeight)));
}

void Desktop::wire(DesktopElements &e)
{
    // No picture yet: the wallpaper service puts the chosen one on the
    // desktop a moment after it appears, beneath the cover, and the design
    // picture only where none can be read. Decoding the design picture
    // here would hold up the hand-over for a picture nobody sees.
    Shell &shell = context();
    for (size_t i = 0; i < desktopIcons().size(); ++i)
        wireIcon(*e.icons()[i], desktopIcons()[i]);
    PasswordModule::makePasswordBox(e.密码, [&shell] { shell.window<PasswordModule>().Login(); });
    e.登陆键.onMouseDown = host::onLeft([&shell] { shell.window<PasswordModule>().Login(); });
    self().onMouseDown = [&shell](int button, int, double x, double y) {
        if (button != host::RightButton)
            return;
        ContextMenu &menu = shell.window<ContextMenu>();
        menu.move(x, y);
        menu.show();
    };
}

void Desktop::loaded()
{
    Shell &shell = context();
    const host::Screen &screen = shell.screen();
    // The wallpaper covers the screen, whatever its size and the picture's.
    self().surface()->setCoverArea(screen.size());
    placeLoginPanel();
    shell.system().placeIcons();
    PicPath = shell.path(config::files::dailyPicture());
    shell.window<PasswordModule>().LoadPassword();
}

void Desktop::screenResized()
{
    host::Form::screenResized();
    if (!isLoaded())
        return;
    self().surface()->setCoverArea(context().screen().size());
    placeLoginPanel();
    // The icons keep their places where they fit, as at a start.
    for (host::PictureBox *icon : e().icons())
        keepInside(*icon, icon->left(), icon->top());
}

void Desktop::showIcons(bool visible)
{
    DesktopElements &e = this->e();
    e.Bilibili.setVisible(visible);
    e.OSstore.setVisible(visible);
    e.Weather.setVisible(visible);
}

void Desktop::showWallpaper(const host::Picture &picture) { self().setPicture(picture); }

void Desktop::showDesignWallpaper()
{
    if (self().picture().isNull())
        self().setPicture(assets::picture(QStringLiteral("desktop-design.jpg")));
}

bool Desktop::showsBuiltInWallpaper()
{
    // A picture read from a file never is, whatever it shows.
    return Imagestore::isBuiltInWallpaper(self().picture());
}

void Desktop::showLoginPanel(bool visible)
{
    DesktopElements &e = this->e();
    e.密码.setText({});
    e.密码.setVisible(visible);
    e.登陆键.setVisible(visible);
    if (visible)
        e.密码.setFocus();
}

bool Desktop::isLoginPanelShown() { return isLoaded() && e().密码.isVisible(); }

QString Desktop::typedPassword() { return e().密码.text(); }

void Desktop::clearPassword() { e().密码.setText({}); }

std::vector<host::Form *> Desktop::tabCompanions()
{
    Shell &shell = context();
    return {&shell.window<StatusBar>(), &shell.window<MenuBar>(), &shell.window<ContextMenu>(),
            &shell.window<Dock>()};
}

void Desktop::focusFirstIcon()
{
    host::PictureBox &first = *e().icons().front();
    if (first.isVisible())
        first.widget()->setFocus(Qt::OtherFocusReason);
}

bool Desktop::keyPreview(int keyCode, int)
{
    switch (keyCode) {
    case Qt::Key_Escape:
        context().message().askExit(false);
        return true;
    case Qt::Key_Menu: {
        // The context menu by the keyboard, by the focused icon or in the
        // middle of the screen, with the keys on its entry.
        ContextMenu &menu = context().window<ContextMenu>();
        const auto icons = e().icons();
        const auto at = std::find_if(icons.begin(), icons.end(), [](host::PictureBox *icon) {
            return icon->widget()->hasFocus();
        });
        if (at != icons.end())
            menu.move((*at)->left() + (*at)->width(), (*at)->top());
        else
            menu.move(std::floor(width() / 2), std::floor(height() / 2));
        menu.show();
        // Behind the lock it stays closed, and the keys stay where they are.
        if (menu.isVisible())
            menu.focusEntry();
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
        const auto icons = e().icons();
        if (!icons.front()->isVisible())
            return false;
        // From the focused icon to the one before or after it, round.
        const bool forward = keyCode == Qt::Key_Down || keyCode == Qt::Key_Right;
        const auto at = std::find_if(icons.begin(), icons.end(), [](host::PictureBox *icon) {
            return icon->widget()->hasFocus();
        });
        const int n = int(icons.size());
        const int i = at == icons.end() ? (forward ? -1 : 0) : int(at - icons.begin());
        icons[size_t((i + (forward ? 1 : n - 1)) % n)]->widget()->setFocus(Qt::TabFocusReason);
        return true;
    }
    default:
        return false;
    }
}
