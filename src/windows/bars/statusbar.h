#pragma once

#include "core/chrome.h"
#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

class Shell;

struct StatusBarElements
{
    StatusBarElements(QWidget *surface, Shell &shell);
    host::PictureBox Menu;
    host::Timer Timer1; // rolls the cover up into the bar
    host::Label 日期;
    host::Label 时间;
};

// The lock cover with the large clock; a left click rolls it up into the thin
// status bar with date, time and the menu button, and brings up the desktop.
class StatusBar final : public host::FormOf<StatusBarElements, Shell>
{
public:
    explicit StatusBar(Shell &shell);

    static constexpr int kAlphaStep = 5;
    static constexpr double kShrinkStep = 1000;
    static constexpr double kBarHeight = chrome::kStatusBarHeight;
    static constexpr int kBarOpacity = 220;

    qint16 BarAlpha = 255;

    // The clock's texts; on the cover they are laid out again, since the
    // large clock's width follows its text.
    void showClock(const QString &time, const QString &date);
    // The lock wallpaper the cover shows.
    void showLockWallpaper(const host::Picture &picture);
    // The cover takes the keys; the settled bar leaves them to the windows.
    bool takesKeys() const override;
    // Whether it covers the screen (at the boot's end, and after a lock).
    bool showsCover() const { return isLoaded() && m_cover; }
    // Enter or Space on the cover rolls it up, as a click.
    bool keyPreview(int keyCode, int shift) override;
    // The menu button is offered on the settled bar, but not at the login
    // panel, where there is nothing to lock or leave by it.
    void showMenuButton(bool shown);

private:
    void layoutCover();
    void wire(StatusBarElements &e) override;
    void loaded() override;
    void fitCover();
    void screenResized() override;
    void coverPressed(int button);
    void slideTick();
    void finish();
    bool m_cover = true;
    bool m_menuOffered = true;
};
