#include "statusbar.h"

#include "core/assets.h"
#include "dock.h"
#include "menubar.h"
#include "desktop/passwordmodule.h"
#include "core/shell.h"
#include "core/imagestore.h"
#include "core/systemwindow.h"
#include "desktop/desktop.h"

#include "host/accessible.h"
#include "host/displayscale.h"
#include "host/fonts.h"
#include "host/framelog.h"
#include "host/residency.h"
#include "host/screen.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {
constexpr auto kSlideInterval = 25ms;
// Long enough for the desktop's first frames after the cover.
constexpr auto kFontPagesSettle = 2s;

// The width of the widest time "H:mm:ss" can show in a label's font.
double widestTime(const host::Label &label)
{
    double widest = 0;
    for (char d = '0'; d <= '9'; ++d) {
        const QString digits(2, QLatin1Char(d));
        widest = std::max(widest, label.textWidth(digits + u':' + digits + u':' + digits));
    }
    return widest + 30; // a pixel or two for the last digit's overhang
}

QFont clockFont(double points)
{
    QFont f = host::designFont(QStringLiteral("微软雅黑 Light"), points);
    f.setWeight(QFont::Light);
    return f;
}
} // namespace

StatusBarElements::StatusBarElements(QWidget *surface, Shell &shell)
    : Menu(surface)
    , Timer1(shell.clock(), kSlideInterval, false)
    , 日期(surface)
    , 时间(surface)
{
    Menu.setGeometry(18840, 0, 480, 480);
    Menu.setPicture(assets::picture(QStringLiteral("menu-glyph.png")));
    Menu.setVisible(false);
    host::describe(Menu, QAccessible::Button, QStringLiteral("菜单"));
    日期.setGeometry(2640, 0, 1575, 375);
    日期.setForeColor(Qt::white);
    日期.setFont(clockFont(15));
    时间.setGeometry(720, 0, 1575, 375);
    时间.setForeColor(Qt::white);
    时间.setFont(clockFont(15));
    时间.setAutoSize(true);
}

StatusBar::StatusBar(Shell &shell)
    : FormOf(shell.screen(),
             {QStringLiteral("状态栏"), 19470, 465, host::StartPosition::Manual, 0, 0,
              QColor(240, 240, 240)},
             shell)
{
}

void StatusBar::wire(StatusBarElements &e)
{
    e.Timer1.setHandler([this] { slideTick(); });
    self().onMouseDown = [this](int button, int, double, double) { coverPressed(button); };
    e.Menu.onMouseDown = host::onLeft([this] {
        MenuBar &menu = context().window<MenuBar>();
        menu.unload();
        menu.show();
    });
}

void StatusBar::loaded()
{
    Shell &shell = context();
    shell.system().applyLockWallpaper();
    BarAlpha = 255;
    m_cover = true;
    setTopmost(true);
    // The roll-up shrinks the cover from below: what stays of it stands
    // where it stood.
    setContentAnchored(true);
    const host::Screen &screen = shell.screen();
    setGeometry(0, screen.heightTwips() / 3000, screen.widthTwips(), screen.heightTwips());
    fitCover();
}

void StatusBar::fitCover()
{
    const host::Screen &screen = context().screen();
    self().surface()->setCoverArea(screen.size());
    // The 72-point clock is drawn for a screen 1080 pixels high; a lower
    // screen gets a proportionally smaller one.
    const double fit = std::min(
            1.0, screen.heightTwips() / (host::kDesignScreen.height() * screen.twipsPerPixelY()));
    // The large clock is as wide as its text, so that it stays centred.
    e().时间.setAutoSize(true);
    e().时间.setFont(clockFont(72 * fit));
    layoutCover();
}

void StatusBar::screenResized()
{
    if (!isLoaded())
        return;
    const host::Screen &screen = context().screen();
    if (m_cover && !e().Timer1.enabled()) {
        setGeometry(0, top(), screen.widthTwips(), screen.heightTwips());
        fitCover();
        return;
    }
    // The settled bar (or the cover rolling up) spans the new width, its
    // menu button at its right end.
    setWidth(screen.widthTwips());
    self().surface()->setCoverArea(screen.size());
    e().Menu.move(width() - 600, 0);
}

bool StatusBar::keyPreview(int keyCode, int)
{
    if (!m_cover
        || (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter && keyCode != Qt::Key_Space))
        return false;
    coverPressed(host::LeftButton);
    return true;
}

void StatusBar::showLockWallpaper(const host::Picture &picture) { self().setPicture(picture); }

void StatusBar::showMenuButton(bool shown)
{
    m_menuOffered = shown;
    if (isLoaded() && !m_cover)
        e().Menu.setVisible(shown);
}

bool StatusBar::takesKeys() const { return isLoaded() && m_cover; }

void StatusBar::showClock(const QString &time, const QString &date)
{
    StatusBarElements &e = this->e();
    e.时间.setCaption(time);
    e.日期.setCaption(date);
    if (isLoaded() && height() > kBarHeight)
        layoutCover();
}

void StatusBar::layoutCover()
{
    // The large clock stands a sixth down the screen and the date a little
    // lower, both centred; the date moves down below the clock where a third
    // and a half down would put it on the clock.
    const host::Screen &screen = context().screen();
    StatusBarElements &e = this->e();
    const double w = screen.widthTwips();
    const double h = screen.heightTwips();
    e.时间.setTop(h / 6);
    e.时间.setLeft(std::floor((w - e.时间.width()) / 2));
    e.日期.setTop(std::max(h / 3.5, e.时间.top() + e.时间.height()));
    e.日期.setLeft(std::floor((w - e.日期.textWidth()) / 2));
}

void StatusBar::coverPressed(int button)
{
    const float half = float(context().window<Desktop>().height() / 2);
    if (half <= height() && button == host::LeftButton) {
        e().时间.setVisible(false);
        e().日期.setVisible(false);
        host::logAnimation("roll-up", true);
        e().Timer1.setEnabled(true);
    }
}

void StatusBar::slideTick()
{
    BarAlpha = qint16(BarAlpha - kAlphaStep);
    if (height() > 600) {
        // Sent plainly, a part of the screen would keep a copy buffer the
        // size of the cover for good: the whole screen goes instead (the
        // rest of it is only the wallpaper).
        if (host::uploadsArePlain())
            context().screen().updateWhole();
        // Never below zero: on screens whose height leaves a remainder
        // between 600 and 1000 the last step stops at 0 and the next tick
        // finishes the slide.
        setHeight(std::max(height() - kShrinkStep, 0.0));
        if (BarAlpha > 0) {
            makeLayered();
            setOpacity(BarAlpha);
        }
        return;
    }
    finish();
}

void StatusBar::finish()
{
    Shell &shell = context();
    StatusBarElements &e = this->e();
    setHeight(kBarHeight);
    m_cover = false;
    makeLayered();
    shell.window<Dock>().show();
    self().setPicture({});
    shell.images().releaseUnused(); // the lock wallpaper, unless the desktop shows it
    // The boot's downloads and decodes are over: their free pages go back.
    host::releaseFreeHeap();
    // The boot screen and the large clock are drawn and their glyphs cached.
    host::releaseFontPages();
    e.时间.setVisible(true);
    e.日期.setVisible(true);
    // The date label is as wide as its text and the gap before it, so the
    // time that follows it never overlaps the date in any font.
    e.日期.setFont(clockFont(15));
    e.日期.setWidth(std::max(1575.0, e.日期.textWidth() + 200 + 240));
    e.时间.move(e.日期.width(), 0);
    e.时间.setFont(clockFont(15));
    // In the bar the time keeps the width of the widest time, so that a tick
    // draws its digits again and measures nothing.
    e.时间.setAutoSize(false);
    e.时间.setWidth(widestTime(e.时间));
    e.时间.setForeColor(Qt::black);
    e.日期.move(200, 0);
    e.日期.setForeColor(Qt::black);
    setOpacity(kBarOpacity);
    e.Menu.move(width() - 600, 0);
    e.Menu.setVisible(m_menuOffered);
    shell.window<Desktop>().showIcons(true);
    if (shell.system().autoUpdate() == 1)
        shell.system().startUpdateCheck();
    shell.window<PasswordModule>().ApplyLock();
    // Keys go to the desktop at once (Esc asks to shut down), as after a
    // click on it, on its first icon when no login is asked for.
    shell.screen().activate(&shell.window<Desktop>());
    if (!shell.window<Desktop>().isLoginPanelShown())
        shell.window<Desktop>().focusFirstIcon();
    e.Timer1.setEnabled(false);
    host::logAnimation("roll-up", false);
    // The desktop's first frames (its icons' captions, the dock) read the
    // font files again; once they are drawn, their glyphs are cached and the
    // pages can go back once more.
    QTimer::singleShot(kFontPagesSettle, qApp, &host::releaseFontPages);
}
