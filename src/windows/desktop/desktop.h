#pragma once

#include "core/desktopicons.h"
#include "host/elements.h"
#include "host/form.h"

#include <array>

class Shell;

struct DesktopElements
{
    DesktopElements(QWidget *surface, Shell &shell);
    host::PictureBox Bilibili;
    host::PictureBox OSstore;
    host::PictureBox Weather;
    host::TextBox 密码;
    host::Image 登陆键;
    // The icons in the order of desktopIcons().
    std::array<host::PictureBox *, 3> icons() { return {&Bilibili, &OSstore, &Weather}; }
};

// The full-screen desktop under everything: the wallpaper, three draggable
// icons whose places persist, the login panel, the context menu and Esc.
class Desktop final : public host::FormOf<DesktopElements, Shell>
{
public:
    explicit Desktop(Shell &shell);

    // Full path of the daily picture.
    const QString &picPath() const { return PicPath; }

    // The login panel on the 1920 x 1080 design screen (twips).
    static constexpr double kFieldLeft = 12840;
    static constexpr double kKeyLeft = 15960;
    static constexpr double kLoginTop = 9720;

    void showIcons(bool visible);
    void showWallpaper(const host::Picture &picture);
    // The design picture, where no wallpaper shows yet.
    void showDesignWallpaper();
    // Whether the wallpaper is one of the image store's own.
    bool showsBuiltInWallpaper();
    // The login panel: shown with an empty box that has the keyboard, or
    // hidden with its box emptied. Typed digits never outlive the panel.
    void showLoginPanel(bool visible);
    bool isLoginPanelShown();
    QString typedPassword();
    void clearPassword();
    // Moves the icon of that index in desktopIcons(), kept wholly inside
    // the free area between the status bar and the dock, so that no stored
    // place can lose it.
    void placeIcon(int index, double left, double top);
    // Esc asks to leave; the arrows go from icon to icon.
    bool keyPreview(int keyCode, int shift) override;
    // The keyboard on the first icon, when the icons show.
    void focusFirstIcon();
    // After the icons, Tab goes to the bar's menu button, the menu bar's
    // panel when open, the context menu when open and the dock.
    std::vector<host::Form *> tabCompanions() override;
    // The desktop is the background: a click on it never covers a window.
    bool raisesOnClick() const override { return false; }

private:
    void wire(DesktopElements &e) override;
    QString PicPath;
    void loaded() override;
    void screenResized() override;
    void placeLoginPanel();
    void keepInside(host::PictureBox &icon, double left, double top);
    void wireIcon(host::PictureBox &icon, const DesktopIcon &info);
};
