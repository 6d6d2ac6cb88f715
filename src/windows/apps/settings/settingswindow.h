#pragma once

#include "core/chrome.h"

#include <memory>

struct SettingsElements;

// The settings application: about, personalisation (wallpapers, the daily
// picture) and privacy and security (automatic updating, the update check,
// the system password). Every choice is written to its file at once.
class SettingsWindow final : public ChromeWindowOf<SettingsElements>
{
public:
    explicit SettingsWindow(Shell &shell);
    ~SettingsWindow() override;

    static ChromeSpec design();
    // The five lines of the update log.
    static QString updateLog();
    static QString credits();

    // The local version: the version label from its 17th character on.
    QString localVersion();
    void setResult(const QString &text);

protected:
    void wireContent(SettingsElements &elements) override;
    void contentLoaded() override;
    void fadeInEnded() override;
    void fadeOutEnded() override;
    void shown() override;

private:
    void checkForUpdate();
    // Asks "是否确认设定?" for the digits in the new-password box.
    void confirmNewPassword();
    // Loaded unseen (for its version or result line), the window checks for
    // an update when it is first shown, not at the end of its unseen fade.
    bool m_checkWhenShown = false;
    void selectCategory(int index);
    void chooseWallpaper(int which, int button);
    void chooseDailyPicture();
    void toggleAutoUpdate();
    // A switch's picture and, for a screen reader, its state.
    void showSwitch(host::PictureBox &sw, bool on);
    // The automatic-update switch's state; its picture follows it.
    bool m_autoUpdateOn = false;
};

struct SettingsElements
{
    SettingsElements(QWidget *surface, Shell &shell);
    host::PictureBox Picture2;
    host::Label Label0;
    host::Label Label1Category;
    host::Label Label2Category;
    host::Line Line1;
    host::TabControl Tab1;
    // Page 0
    host::PictureBox Picture3;
    host::Label 版本号;
    host::Label Label2;
    host::Label Label1;
    // Page 1
    host::Label 壁纸说明;
    host::PictureBox Picture4;
    host::PictureBox Picture5;
    host::PictureBox Bingpicture;
    host::Label Label4;
    // Page 2
    host::Image UpdateLogo;
    host::Label Result;
    host::PictureBox AutoupdateButton;
    host::Label Label5;
    host::Label Label3;
    host::Label 密码设定按钮;
    host::Label 关闭密码按钮;
    host::TextBox 密码设定;
    host::Label 确认按钮;
    host::Label 密码提示;

    // The category labels as the control array Label(0..2).
    host::Label &Label(int i) { return i == 0 ? Label0 : i == 1 ? Label1Category : Label2Category; }

private:
    // The design state of the category row and of each page, and what a
    // screen reader calls the controls.
    void placeCategories();
    void placeAbout();
    void placePersonalisation();
    void placePrivacy();
    void describeControls();
};
