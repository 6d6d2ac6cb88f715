/*
 * The settings application in three tab pages under a row of category labels. SettingsElements
 * builds every control in design units, places the category row and each page, and names the
 * controls for a screen reader. SettingsWindow wires the controls in wireContent; each load,
 * contentLoaded opens the first page, lines labels up beside their switches and shows each
 * switch's stored state. Each choice is written to its configuration file the moment it is made.
 * The update check starts once per opening: at the end of the fade-in if the window is visible,
 * otherwise when it is first shown. The end of the fade-out tells the system window the settings
 * are closed.
 */
#include "settingswindow.h"

#include "core/assets.h"
#include "core/configstore.h"
#include "core/imagestore.h"
#include "core/messagewindow.h"
#include "desktop/passwordmodule.h"
#include "core/shell.h"
#include "core/version.h"
#include "core/systemwindow.h"
#include "desktop/desktop.h"

#include "host/accessible.h"
#include "host/textcut.h"

#include <QLineEdit>

#include <utility>

namespace {

// The design font with an underline, for the labels on the privacy page that act as links.
QFont underlined(double points)
{
    QFont f = host::designFont(QStringLiteral("微软雅黑"), points, true);
    f.setUnderline(true);
    return f;
}

// Only the pointing-hand cursor; the click itself is wired in wireContent.
void link(host::Label &label) { label.widget()->setCursor(Qt::PointingHandCursor); }

} // namespace

// Members are built in the header's declaration order. That puts Picture2 before the category
// labels parented to its widget, and Tab1 before the controls on its pages, so each parent exists
// when it is passed.
SettingsElements::SettingsElements(QWidget *surface, Shell &)
    : Picture2(surface, QColor(224, 224, 224))
    , Label0(Picture2.widget(), QStringLiteral("关于"))
    , Label1Category(Picture2.widget(), QStringLiteral("个性化"))
    , Label2Category(Picture2.widget(), QStringLiteral("隐私与安全"))
    , Line1(Picture2.widget(), QColor(0, 120, 215), 3)
    , Tab1(surface, 3)
    , Picture3(Tab1.page(0))
    , 版本号(Tab1.page(0),
             QStringLiteral("当前版本：PelorixOS  V") + QLatin1String(kPelorixVersion))
    , Label2(Tab1.page(0))
    , Label1(Tab1.page(0), SettingsWindow::credits())
    , 壁纸说明(Tab1.page(1), QStringLiteral("左键设置桌面壁纸，右键设置锁屏壁纸。"))
    , Picture4(Tab1.page(1))
    , Picture5(Tab1.page(1))
    , Bingpicture(Tab1.page(1))
    , Label4(Tab1.page(1), QStringLiteral("启用必应美图"))
    , UpdateLogo(Tab1.page(2))
    , Result(Tab1.page(2))
    , AutoupdateButton(Tab1.page(2))
    , Label5(Tab1.page(2), QStringLiteral("自动保持软件最新"))
    , Label3(Tab1.page(2), QStringLiteral("更新日志"))
    , 密码设定按钮(Tab1.page(2), QStringLiteral("设定系统密码"))
    , 关闭密码按钮(Tab1.page(2), QStringLiteral("关闭系统密码"))
    , 密码设定(Tab1.page(2))
    , 确认按钮(Tab1.page(2), QStringLiteral("确认设定"))
    , 密码提示(Tab1.page(2), QStringLiteral("*请输入六位纯数字密码"))
{
    placeCategories();
    placeAbout();
    placePersonalisation();
    placePrivacy();
    describeControls();
}

void SettingsElements::placeCategories()
{
    Picture2.setGeometry(0, 600, 12360, 1000);
    const QFont category = host::designFont(QStringLiteral("微软雅黑"), 14.25, true);
    // Left edges of the three category labels in design units; selectCategory reads them back
    // through left() to place the underline.
    const double categoryLefts[] = {2449, 5468, 8775};
    for (int i = 0; i < 3; ++i) {
        Label(i).setFont(category);
        Label(i).move(categoryLefts[i], 240);
        // Auto size plus adjustSize fits each label's width to its text; selectCategory uses that
        // width for the underline's length.
        Label(i).setAutoSize(true);
        Label(i).adjustSize();
        Label(i).widget()->setCursor(Qt::PointingHandCursor);
    }
    // A zero-length underline until contentLoaded calls selectCategory(0) and stretches it under
    // the first label.
    Line1.setPoints(0, 720, 0, 720);
    Tab1.setGeometry(0, 1560, 12375, 7005);
    // The pages stay hidden until fadeInEnded.
    Tab1.setVisible(false);
}

void SettingsElements::placeAbout()
{
    Picture3.setGeometry(480, 360, 6000, 4500);
    Picture3.setPicture(assets::picture(QStringLiteral("numeral-three.png")));
    const QFont song = host::designFont(QStringLiteral("宋体"), 15.75, true);
    版本号.setGeometry(8760, 480, 3015, 975);
    版本号.setFont(song);
    版本号.setWordWrap(true);
    Label2.setGeometry(7560, 4560, 4215, 255);
    Label2.setFont(host::designFont(QStringLiteral("宋体"), 9, true));
    // Label2 and Label1 stay hidden until Picture3 is clicked; the wiring only ever shows them.
    Label2.setVisible(false);
    Label1.setGeometry(7560, 3240, 4335, 2175);
    Label1.setFont(song);
    Label1.setWordWrap(true);
    Label1.setVisible(false);
}

void SettingsElements::placePersonalisation()
{
    壁纸说明.setGeometry(840, 840, 4455, 495);
    壁纸说明.setFont(host::designFont(QStringLiteral("微软雅黑"), 10.5, true));
    Picture4.setGeometry(840, 1680, 3000, 1680);
    Picture4.setPicture(assets::picture(QStringLiteral("thumbnail-0.png")));
    Picture5.setGeometry(4920, 1680, 3000, 1680);
    Picture5.setPicture(assets::picture(QStringLiteral("thumbnail-1.png")));
    for (host::PictureBox *thumb : {&Picture4, &Picture5})
        thumb->widget()->setCursor(Qt::PointingHandCursor);
    Bingpicture.setGeometry(5040, 4560, 735, 480);
    Label4.setGeometry(6060, 4560, 1455, 330);
    Label4.setFont(host::designFont(QStringLiteral("微软雅黑"), 12, true));
}

void SettingsElements::placePrivacy()
{
    UpdateLogo.setGeometry(600, 480, 960, 960);
    UpdateLogo.setPicture(assets::picture(QStringLiteral("update-icon.png")));
    Result.setGeometry(2280, 360, 8000, 600);
    Result.setFont(host::designFont(QStringLiteral("微软雅黑"), 10.5, true));
    Result.setAutoSize(true);
    AutoupdateButton.setGeometry(1680, 1440, 735, 480);
    Label5.setGeometry(2520, 1440, 1680, 285);
    Label5.setFont(host::designFont(QStringLiteral("微软雅黑"), 10.5, true));
    Label3.setGeometry(720, 1680, 720, 255);
    Label3.setFont(underlined(9));
    link(Label3);
    密码设定按钮.setGeometry(960, 2880, 1455, 495);
    密码设定按钮.setFont(underlined(10.5));
    link(密码设定按钮);
    关闭密码按钮.setGeometry(960, 3360, 1455, 375);
    关闭密码按钮.setFont(underlined(10.5));
    link(关闭密码按钮);
    密码设定.setGeometry(840, 3720, 2415, 495);
    密码设定.setFont(host::designFont(QStringLiteral("微软雅黑"), 12, true));
    // Six characters at most, the length the hint 密码提示 asks for.
    密码设定.edit()->setMaxLength(6);
    密码设定.edit()->setStyleSheet(QStringLiteral(
            "QLineEdit { border: 1px solid #b8bcc8; border-radius: 3px; padding-left: 4px; }"));
    // The new-password box, its confirm link and its hint stay hidden until 密码设定按钮 is pressed, and
    // hide again when the password is removed.
    密码设定.setVisible(false);
    确认按钮.setGeometry(3600, 3840, 855, 375);
    确认按钮.setFont(underlined(10.5));
    link(确认按钮);
    确认按钮.setVisible(false);
    密码提示.setGeometry(840, 4320, 2535, 375);
    密码提示.setFont(host::designFont(QStringLiteral("新宋体"), 9, true));
    密码提示.setForeColor(QColor(110, 110, 110));
    密码提示.setVisible(false);
}

void SettingsElements::describeControls()
{
    host::describe({{&Label0, QAccessible::PageTab, QStringLiteral("关于")},
                    {&Label1Category, QAccessible::PageTab, QStringLiteral("个性化")},
                    {&Label2Category, QAccessible::PageTab, QStringLiteral("隐私与安全")},
                    {&Picture3, QAccessible::Button, QStringLiteral("制作信息")},
                    {&Picture4, QAccessible::Button, QStringLiteral("壁纸一")},
                    {&Picture5, QAccessible::Button, QStringLiteral("壁纸二")},
                    {&Bingpicture, QAccessible::CheckBox, QStringLiteral("启用必应美图")},
                    {&AutoupdateButton, QAccessible::CheckBox, QStringLiteral("自动保持软件最新")},
                    {&Label3, QAccessible::Link, QStringLiteral("更新日志")},
                    {&密码设定按钮, QAccessible::Link, QStringLiteral("设定系统密码")},
                    {&关闭密码按钮, QAccessible::Link, QStringLiteral("关闭系统密码")},
                    {&密码设定, QAccessible::EditableText, QStringLiteral("新密码")},
                    {&确认按钮, QAccessible::Link, QStringLiteral("确认设定")}});
}

ChromeSpec SettingsWindow::design()
{
    ChromeSpec s
            = ChromeSpec::window(QStringLiteral("设置界面"), {12330, 7005}, {13425, 870}, 360, 840);
    s.title.clear(); // the category bar covers the title bar
    s.dragAnyButton = true;
    s.closeEndsWhenFilesMissing = true;
    s.contentAboveTitleBar = true;
    return s;
}

QString SettingsWindow::updateLog()
{
    return QStringLiteral("Pelorix OS "
                          "V%1\r\n至繁归于至简\r\n·编写计划重新启动\r\n·包含多项优化\r\n·重绘UI")
            .arg(QLatin1String(kPelorixVersion));
}

QString SettingsWindow::credits()
{
    return QStringLiteral("Pelorix OS V%1\r\nPelorix 开发组 制作")
            .arg(QLatin1String(kPelorixVersion));
}

SettingsWindow::SettingsWindow(Shell &shell)
    : ChromeWindowOf<SettingsElements>(shell, design())
{
}

SettingsWindow::~SettingsWindow() = default;

// With the caption built in the constructor, the 17th character, counting from one, is the V. The
// result is therefore V followed by kPelorixVersion.
QString SettingsWindow::localVersion() { return host::text::sub(c().版本号.caption(), 17); }

void SettingsWindow::setResult(const QString &text) { c().Result.setCaption(text); }

void SettingsWindow::wireContent(SettingsElements &elements)
{
    SettingsElements &c = elements;
    Shell &shell = this->shell();
    for (int i = 0; i < 3; ++i) {
        // onLeft makes the category labels react to the left button only.
        c.Label(i).onMouseDown = host::onLeft([this, i] { selectCategory(i); });
    }
    // Both wallpaper thumbnails take any button; chooseWallpaper tells left from right.
    c.Picture4.onMouseDown
            = [this](int button, int, double, double) { chooseWallpaper(0, button); };
    c.Picture5.onMouseDown
            = [this](int button, int, double, double) { chooseWallpaper(1, button); };
    c.Bingpicture.onMouseDown = host::onLeft([this] { chooseDailyPicture(); });
    c.AutoupdateButton.onMouseDown = host::onLeft([this] { toggleAutoUpdate(); });
    c.Label3.onMouseDown = host::onLeft([&shell] {
        shell.message().unload();
        shell.message().showNotice(updateLog(), true);
    });
    // Hovering turns the update-log link blue; nothing here sets its colour back.
    c.Label3.onMouseMove
            = [&c](int, int, double, double) { c.Label3.setForeColor(QColor(0, 0, 255)); };
    c.Picture3.onMouseDown = host::onLeft([&c] {
        c.Label1.setVisible(true);
        c.Label2.setVisible(true);
    });
    c.密码设定按钮.onMouseDown = host::onLeft([&c] {
        c.密码设定.setVisible(true);
        c.确认按钮.setVisible(true);
        c.密码提示.setVisible(true);
        c.密码设定.setFocus();
    });
    PasswordModule::makePasswordBox(c.密码设定);
    c.确认按钮.onMouseDown = host::onLeft([this] { confirmNewPassword(); });
    // Removing the password also hides the entry controls that 密码设定按钮 revealed.
    c.关闭密码按钮.onMouseDown = host::onLeft([this] {
        this->shell().window<PasswordModule>().RemovePassword();
        SettingsElements &c = this->c();
        c.密码设定.setVisible(false);
        c.确认按钮.setVisible(false);
        c.密码提示.setVisible(false);
    });
}

void SettingsWindow::confirmNewPassword()
{
    Shell &shell = this->shell();
    const QString typed = c().密码设定.text();
    // Nothing typed is a password too short, not a wrong format.
    if (typed.isEmpty()) {
        shell.message().showNotice(QStringLiteral("密码设置过短,请重试!"));
        return;
    }
    // The digits stored are those in the box when the confirm is pressed
    // (edited meanwhile, they are the new ones; a window closed meanwhile
    // has none); the box is emptied once the question is answered.
    shell.message().askNewPassword([this, &shell] {
        shell.window<PasswordModule>().SetPassword(isLoaded() ? c().密码设定.text() : QString());
        if (isLoaded())
            c().密码设定.setText({});
    });
}

void SettingsWindow::contentLoaded()
{
    SettingsElements &c = this->c();
    Shell &shell = this->shell();
    SystemWindow &system = shell.system();
    // Cleared at each load so a check deferred by an earlier unseen opening does not carry over.
    m_checkWhenShown = false;
    selectCategory(0);
    // Puts the pages 250 units above the bottom of the category bar, below the title bar. With
    // Picture2's design height of 1000, the top is the title bar's height plus 750.
    c.Tab1.move(0, titleBar().height() + c.Picture2.height() - 250);
    // Each switch's label sits to its right and 320 units lower, whatever the switch's position.
    c.Label4.move(c.Bingpicture.left() + 1000, c.Bingpicture.top() + 320);
    c.Label5.move(c.AutoupdateButton.left() + 940, c.AutoupdateButton.top() + 320);
    c.Label2.setCaption(QStringLiteral("当前显示器分辨率为：") + system.screensize());
    // The watch is set up here, before fadeInEnded or shown starts the check.
    system.watchUpdateCheck();
    c.Result.move(c.UpdateLogo.left() + 1150, c.UpdateLogo.top() + 100);
    // A switch shows its state when the setting has one; a value that is
    // neither leaves it blank and counts as on, so a press turns it off.
    if (system.wallpaper() == 0 || system.wallpaper() == 1 || system.wallpaper() == 2)
        showSwitch(c.Bingpicture, system.wallpaper() == 2);
    // Any nonzero value counts as on. A value of 5 leaves the switch blank but on, so the first
    // press writes "0".
    m_autoUpdateOn = system.autoUpdate() != 0;
    if (system.autoUpdate() == 0 || system.autoUpdate() == 1)
        showSwitch(c.AutoupdateButton, m_autoUpdateOn);
}

void SettingsWindow::fadeInEnded()
{
    // The pages hidden in placeCategories appear only now that the fade-in is over.
    this->c().Tab1.setVisible(true);
    // The start-up check loads the window unseen; reading the page again
    // then would only repeat that check.
    if (isVisible())
        checkForUpdate();
    else
        m_checkWhenShown = true;
}

void SettingsWindow::shown()
{
    // exchange clears the flag, so a deferred check runs once however often the window is shown.
    if (std::exchange(m_checkWhenShown, false))
        checkForUpdate();
}

void SettingsWindow::checkForUpdate()
{
    // Every opening reads the developer page afresh, so a version published
    // while the system runs is found.
    shell().system().startUpdateCheck();
}

// Lets the system window know the settings have closed.
void SettingsWindow::fadeOutEnded() { shell().system().settingsClosed(); }

// Any index other than 0 or 1 selects the third label through Label(i).
void SettingsWindow::selectCategory(int index)
{
    SettingsElements &c = this->c();
    host::Label &label = c.Label(index);
    // The underline reaches 250 units past each side of the label. Label 0 at left 2449 with width
    // w gives a line from 2199 to 2699 + w.
    c.Line1.setPoints(label.left() - 250, 720, label.left() + label.width() + 250, 720);
    c.Tab1.setCurrentPage(index);
}

// The left button stores the thumbnail's number as the desktop wallpaper, shows it and turns the
// daily-picture switch off. The right button stores it as the lock-screen wallpaper. Any other
// button does nothing.
void SettingsWindow::chooseWallpaper(int which, int button)
{
    Shell &shell = this->shell();
    if (button == host::LeftButton) {
        config::writeLine(shell.path(config::files::desktopWallpaper()), QString::number(which));
        shell.window<Desktop>().showWallpaper(shell.images().picture(Imagestore::wallpaper(which)));
        // Called after the new wallpaper is shown, so images no longer in use can be dropped.
        shell.images().releaseUnused();
        showSwitch(this->c().Bingpicture, false);
    } else if (button == host::RightButton) {
        config::writeLine(shell.path(config::files::lock()), QString::number(which));
        shell.message().showNotice(QStringLiteral("锁屏壁纸设置成功！"), true);
    }
}

void SettingsWindow::chooseDailyPicture()
{
    Shell &shell = this->shell();
    showSwitch(this->c().Bingpicture, true);
    const host::Picture daily = host::Picture::fromFile(shell.window<Desktop>().picPath());
    // Without a readable picture yet the choice is still stored; the next
    // successful download shows. The desktop keeps what it shows.
    if (!daily.isNull())
        shell.window<Desktop>().showWallpaper(daily);
    // "2" is the value contentLoaded reads as the daily picture being on.
    config::writeLine(shell.path(config::files::desktopWallpaper()), QStringLiteral("2"));
    if (daily.isNull())
        shell.message().showNotice(QStringLiteral("必应美图尚未下载成功，下载完成后将自动显示。"),
                                   true);
}

// The picture comes from the image store, and setChecked gives a screen reader the same state.
void SettingsWindow::showSwitch(host::PictureBox &sw, bool on)
{
    sw.setPicture(shell().images().switchPicture(on));
    host::setChecked(sw, on);
}

void SettingsWindow::toggleAutoUpdate()
{
    Shell &shell = this->shell();
    m_autoUpdateOn = !m_autoUpdateOn;
    showSwitch(this->c().AutoupdateButton, m_autoUpdateOn);
    // Writes "1" or "0", the two values contentLoaded shows a state for.
    config::writeLine(shell.path(config::files::update()),
                      m_autoUpdateOn ? QStringLiteral("1") : QStringLiteral("0"));
}
