// The settings window and the update check, on the manual clock with the
// sample developer site.
#include "apps/store/appstorewindow.h"
#include "apps/settings/settingswindow.h"
#include "bars/dock.h"
#include "core/configstore.h"
#include "core/imagestore.h"
#include "core/version.h"
#include "core/messagewindow.h"
#include "desktop/passwordmodule.h"
#include "core/systemwindow.h"
#include "desktop/desktop.h"

#include "testmain.h"
#include "testshell.h"

#include <QFile>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

using Site = SampleSites::Site;
using Mode = SampleSites::Mode;

// Qt Test case for the settings window and the update check. Every slot builds its own TestShell,
// so nothing carries over from one slot to the next. Slots that need no boot call open(), which
// fills in the service values by hand. Slots that need the start-up check boot and roll up
// instead. The static helpers keep no state of their own.
class TestSettings final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

    // Opens the settings window on a shell that has not booted, with the
    // service values the boot would have read.
    static SettingsWindow &open(TestShell &t, int wallpaper = 0, int autoUpdate = 0)
    {
        Shell &shell = t.shell();
        // load() runs first so the system object holds its values. The two values the tests
        // control are then overwritten through Inspect, in place of what the boot would have read
        // from the configuration files.
        shell.system().load();
        Inspect::wallpaper(shell.system()) = wallpaper;
        Inspect::autoUpdate(shell.system()) = autoUpdate;
        // The desktop is shown before the settings window, as it would be after a boot.
        shell.window<Desktop>().show();
        SettingsWindow &s = shell.window<SettingsWindow>();
        s.show();
        // Seventeen frames let the window finish opening. opensOnAboutFromTheDock shows that Tab1
        // is still hidden right after the window is shown and visible after this wait.
        t.advance(17 * kFrame);
        return s;
    }
    // Runs the update poll until it has checked.
    static bool checked(TestShell &t)
    {
        // The check counts as done once the update service has turned itself off. stepUntil gives
        // up after 15000 and then returns false, which the callers turn into a failed QVERIFY.
        return t.stepUntil([&] { return !E(t.shell().system()).Updateservice.enabled(); }, 15000);
    }

private Q_SLOTS:
    void opensOnAboutFromTheDock()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        t.click(E(shell.window<Dock>()).系统设置按钮, Qt::LeftButton, {480, 480});
        SettingsWindow &s = shell.window<SettingsWindow>();
        QVERIFY(s.isVisible());
        // Right after the click the window is visible but its tab control is not; it only appears
        // once the opening frames have run.
        QVERIFY(!C(s).Tab1.isVisible());
        t.advance(17 * kFrame);
        SettingsElements &c = C(s);
        QVERIFY(c.Tab1.isVisible());
        QCOMPARE(c.Tab1.currentPage(), 0);
        QCOMPARE(c.Tab1.top(), 870 + 1000 - 250.0);
        // The underline reaches 250 past the label on each side, so its x2 minus x1 is the label's
        // width plus 500.
        QCOMPARE(c.Line1.x1(), c.Label0.left() - 250);
        QCOMPARE(c.Line1.x2(), c.Label0.left() + c.Label0.width() + 250);
        QCOMPARE(c.Label2.caption(), QStringLiteral("当前显示器分辨率为：1920*1080"));
        QVERIFY(!c.Label1.isVisible());
        QVERIFY(!c.Label2.isVisible());
        // Only the left button shows the resolution labels; a right click on the same picture
        // leaves them hidden.
        t.click(c.Picture3, Qt::RightButton, {3000, 2000});
        QVERIFY(!c.Label1.isVisible());
        t.click(c.Picture3, Qt::LeftButton, {3000, 2000});
        QVERIFY(c.Label1.isVisible());
        QVERIFY(c.Label2.isVisible());
        QCOMPARE(s.localVersion(), QStringLiteral("V3.0.0"));
        // The label and the check's local version are the build's version.
        QCOMPARE(c.版本号.caption(),
                 QStringLiteral("当前版本：PelorixOS  V") + QLatin1String(kPelorixVersion));
        // Together with the comparison against "V3.0.0" above, this holds only while the build's
        // version is 3.0.0.
        QCOMPARE(s.localVersion(), QStringLiteral("V") + QLatin1String(kPelorixVersion));
    }

    void categoriesMoveTheUnderline_data()
    {
        QTest::addColumn<int>("index");
        // The row value is both the label's index and the tab page it should select.
        QTest::newRow("关于") << 0;
        QTest::newRow("个性化") << 1;
        QTest::newRow("隐私与安全") << 2;
    }
    void categoriesMoveTheUnderline()
    {
        QFETCH(int, index);
        // This shell is built but never booted; open() supplies what the boot would have read.
        TestShell t({false, true});
        t.build();
        SettingsWindow &s = open(t);
        SettingsElements &c = C(s);
        // The test starts on a page other than the target, so the click has something to change:
        // the 关于 row starts on page 2, the others on page 0.
        c.Tab1.setCurrentPage(index == 0 ? 2 : 0);
        host::Label &label = c.Label(index);
        // A right click must leave the page alone.
        t.click(label, Qt::RightButton, {200, 150});
        QVERIFY(c.Tab1.currentPage() != index);
        t.click(label, Qt::LeftButton, {200, 150});
        QCOMPARE(c.Tab1.currentPage(), index);
        QCOMPARE(c.Line1.x1(), label.left() - 250);
        QCOMPARE(c.Line1.x2(), label.left() + label.width() + 250);
        QVERIFY(c.Tab1.page(index)->isVisible());
    }

    void wallpaperThumbnails()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        SettingsWindow &s = open(t, 2);
        SettingsElements &c = C(s);
        // With wallpaper value 2 the daily-picture switch shows index 10.
        // switchesFollowTheServiceValues pairs this index with value 2 and index 9 with value 0.
        QCOMPARE(c.Bingpicture.picture().storeIndex, 10);
        t.click(c.Label(1), Qt::LeftButton, {200, 150});
        // A left click on the second thumbnail writes 1 to Desktopwallpaper.ini and sets the
        // desktop picture. It also turns the daily switch back to 9, since the wallpaper is no
        // longer the daily one.
        t.click(c.Picture5, Qt::LeftButton, {1500, 800});
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Desktopwallpaper.ini")), QByteArray("1\r\n"));
        QCOMPARE(shell.window<Desktop>().self().picture().storeIndex, 8);
        QCOMPARE(c.Bingpicture.picture().storeIndex, 9);
        t.click(c.Picture4, Qt::LeftButton, {1500, 800});
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Desktopwallpaper.ini")), QByteArray("0\r\n"));
        QCOMPARE(shell.window<Desktop>().self().picture().storeIndex, 7);

        // A right click sets the lock wallpaper instead. It writes Lock.ini, leaves the desktop
        // picture at 7 and reports in a message that offers only its close button.
        t.click(c.Picture5, Qt::RightButton, {1500, 800});
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Lock.ini")), QByteArray("1\r\n"));
        QCOMPARE(shell.window<Desktop>().self().picture().storeIndex, 7);
        QCOMPARE(t.messageText(), QStringLiteral("锁屏壁纸设置成功！"));
        QVERIFY(!E(shell.message()).确认按钮.isVisible());
        QVERIFY(E(shell.message()).关闭.isVisible());
        t.click(c.Picture4, Qt::RightButton, {1500, 800});
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Lock.ini")), QByteArray("0\r\n"));
    }

    // By keys, as by the mouse: Enter on a focused thumbnail sets the
    // desktop wallpaper, the Menu key or Shift+F10 the lock wallpaper.
    void wallpaperThumbnailsByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void wallpaperThumbnailsByKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestShell t({false, true});
        t.build();
        SettingsWindow &s = open(t);
        SettingsElements &c = C(s);
        t.click(c.Label(1), Qt::LeftButton, {200, 150});
        // The thumbnail needs keyboard focus, or the key click would not reach its handler.
        c.Picture5.widget()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.Picture5.widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The lock key writes only Lock.ini; the desktop wallpaper file still holds 0.
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Lock.ini")), QByteArray("1\r\n"));
        QCOMPARE(t.messageText(), QStringLiteral("锁屏壁纸设置成功！"));
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Desktopwallpaper.ini")), QByteArray("0\r\n"));
        // The message from the first key is unloaded, so the Return that follows starts with no
        // message showing.
        t.shell().message().unload();
        c.Picture5.widget()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.Picture5.widget(), Qt::Key_Return);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Desktopwallpaper.ini")), QByteArray("1\r\n"));
    }

    void dailyPictureSwitch_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("downloaded picture") << SampleSites::dailyPictureJpeg(QDate(2026, 12, 12));
        QTest::newRow("no picture yet") << QByteArray();
        // This row starts with a JPEG marker but is far too short to be a picture, so it takes the
        // same path as the missing file.
        QTest::newRow("corrupt picture") << QByteArray("\xff\xd8 not really a jpeg");
    }
    void dailyPictureSwitch()
    {
        QFETCH(QByteArray, picture);
        TestShell t({false, true});
        // The "no picture yet" row writes no file at all, so the daily picture is simply absent.
        if (!picture.isEmpty())
            t.writeFile(QStringLiteral("壁纸/必应美图.jpg"), picture);
        Shell &shell = t.build();
        SettingsWindow &s = open(t, 0);
        // The desktop is set to picture 7 first, so the failure rows can check that it stays
        // there.
        shell.window<Desktop>().self().setPicture(shell.images().picture(7));
        SettingsElements &c = C(s);
        QCOMPARE(c.Bingpicture.picture().storeIndex, 9);
        c.Tab1.setCurrentPage(1);
        t.click(c.Bingpicture, Qt::RightButton, {300, 200});
        QCOMPARE(c.Bingpicture.picture().storeIndex, 9);
        // A left click turns the switch on and writes 2 to Desktopwallpaper.ini, whether or not
        // the picture can be shown.
        t.click(c.Bingpicture, Qt::LeftButton, {300, 200});
        QCOMPARE(c.Bingpicture.picture().storeIndex, 10);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Desktopwallpaper.ini")), QByteArray("2\r\n"));
        // Only the downloaded sample is expected to be longer than 1000 bytes. The corrupt row is
        // about twenty bytes and the empty row is zero.
        const bool good = picture.size() > 1000;
        if (good) {
            QCOMPARE(shell.window<Desktop>().self().picture().file,
                     shell.window<Desktop>().picPath());
            QVERIFY(!shell.message().isLoaded());
        } else {
            // When the picture cannot be used, the desktop keeps its earlier picture and a message
            // explains, with no confirm button.
            QCOMPARE(shell.window<Desktop>().self().picture().storeIndex, 7);
            QCOMPARE(t.messageText(),
                     QStringLiteral("必应美图尚未下载成功，下载完成后将自动显示。"));
            QVERIFY(!E(shell.message()).确认按钮.isVisible());
        }
    }

    void autoUpdateSwitch()
    {
        TestShell t({false, true});
        t.build();
        SettingsWindow &s = open(t, 0, 0);
        SettingsElements &c = C(s);
        c.Tab1.setCurrentPage(2);
        // With autoUpdate 0 the switch starts at 9, the off picture.
        QCOMPARE(c.AutoupdateButton.picture().storeIndex, 9);
        t.click(c.AutoupdateButton, Qt::RightButton, {300, 200});
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Update.ini")),
                 QByteArray("1\r\n")); // shipped value untouched
        // The first left click turns the switch on. The file reads 1 again, because turning it on
        // writes the same value that shipped.
        t.click(c.AutoupdateButton, Qt::LeftButton, {300, 200});
        QCOMPARE(c.AutoupdateButton.picture().storeIndex, 10);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Update.ini")), QByteArray("1\r\n"));
        // A second left click turns it off and writes 0.
        t.click(c.AutoupdateButton, Qt::LeftButton, {300, 200});
        QCOMPARE(c.AutoupdateButton.picture().storeIndex, 9);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Update.ini")), QByteArray("0\r\n"));
    }

    void switchesFollowTheServiceValues_data()
    {
        QTest::addColumn<int>("wallpaper");
        QTest::addColumn<int>("autoUpdate");
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("update");
        QTest::newRow("built-in, off") << 0 << 0 << 9 << 9;
        QTest::newRow("daily, on") << 2 << 1 << 10 << 10;
        // Values other than those in the first two rows show index 0, which here means no picture
        // at all.
        QTest::newRow("other values show no picture") << 7 << -1 << 0 << 0;
    }
    void switchesFollowTheServiceValues()
    {
        QFETCH(int, wallpaper);
        QFETCH(int, autoUpdate);
        QFETCH(int, daily);
        QFETCH(int, update);
        TestShell t({false, true});
        t.build();
        SettingsWindow &s = open(t, wallpaper, autoUpdate);
        QCOMPARE(C(s).Bingpicture.picture().storeIndex, daily);
        QCOMPARE(C(s).AutoupdateButton.picture().storeIndex, update);
        // Index 0 is the case where the switch shows nothing yet.
        if (update == 0) {
            // No picture yet counts as on: a click turns it off.
            C(s).Tab1.setCurrentPage(2);
            t.click(C(s).AutoupdateButton, Qt::LeftButton, {300, 200});
            QCOMPARE(t.readFile(QStringLiteral("配置文件/Update.ini")), QByteArray("0\r\n"));
        }
    }

    void updateLogLink()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        SettingsWindow &s = open(t);
        SettingsElements &c = C(s);
        c.Tab1.setCurrentPage(2);
        t.moveTo(c.Label3, {200, 100}, Qt::NoButton);
        // Hovering the link turns its text blue.
        QCOMPARE(c.Label3.foreColor(), QColor(0, 0, 255));
        t.moveTo(c.UpdateLogo, {200, 100}, Qt::NoButton);
        // Moving on to the neighbouring logo still leaves the link blue.
        QCOMPARE(c.Label3.foreColor(), QColor(0, 0, 255));
        t.click(c.Label3, Qt::LeftButton, {200, 100});
        QCOMPARE(t.messageText(), SettingsWindow::updateLog());
        // The log splits on CRLF into five lines.
        QCOMPARE(t.messageText().split(QStringLiteral("\r\n")).size(), 5);
        QCOMPARE(E(shell.message()).Label3.alignment(), Qt::AlignHCenter);
        QVERIFY(E(shell.message()).关闭.isVisible());
        QVERIFY(!E(shell.message()).确认按钮.isVisible());
        // The message is allowed to settle before its height is measured.
        t.settleMessage();
        QVERIFY(shell.message().height() > 3015); // five lines make it taller
    }

    void passwordIsSetAndLocksTheNextStart()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        SettingsWindow &s = shell.window<SettingsWindow>();
        t.click(E(shell.window<Dock>()).系统设置按钮, Qt::LeftButton, {480, 480});
        t.advance(17 * kFrame);
        SettingsElements &c = C(s);
        // Label(2) opens the 隐私与安全 page, where the password controls live; they stay hidden until
        // their button is clicked.
        t.click(c.Label(2), Qt::LeftButton, {200, 150});
        QVERIFY(!c.密码设定.isVisible());
        t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
        QVERIFY(c.密码设定.isVisible() && c.确认按钮.isVisible() && c.密码提示.isVisible());

        // Confirming with an empty box is rejected as too short, and that message offers no
        // confirm button.
        t.click(c.确认按钮, Qt::LeftButton, {300, 150});
        QCOMPARE(t.messageText(), QStringLiteral("密码设置过短,请重试!"));
        QVERIFY(!E(shell.message()).确认按钮.isVisible());
        shell.message().unload();

        t.click(c.密码设定, Qt::LeftButton, {300, 200});
        // The expected text implies the box keeps digits only and at most six of them. The
        // characters "4a5 6\r7890" hold seven digits, 4567890, and the box ends up with the first
        // six, 456789.
        QTest::keyClicks(c.密码设定.edit(), QStringLiteral("4a5 6\r7890"));
        QCOMPARE(c.密码设定.text(), QStringLiteral("456789"));
        t.click(c.确认按钮, Qt::LeftButton, {300, 150});
        QCOMPARE(t.messageText(), QStringLiteral("是否确认设定?"));
        QVERIFY(E(shell.message()).确认按钮.isVisible());
        t.settleMessage();
        // Only the confirm in the message actually saves the password. The box is then cleared and
        // key.ini receives four bytes.
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QCOMPARE(t.messageText(), QStringLiteral("密码设置成功!"));
        QVERIFY(c.密码设定.text().isEmpty());
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), QByteArray("\x55\xf8\x06\x00", 4));
        const auto perms = QFile::permissions(t.path(QStringLiteral("配置文件/key.ini")));
        // The saved key must not be readable by the group or by others.
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        // Nothing changes for this run.
        QCOMPARE(shell.window<PasswordModule>().KeyLock, 0);
        QVERIFY(!t.screen().hasEnded());

        // After the restart the desktop asks for the password, and the saved key is read back from
        // key.ini.
        Shell &again = t.restart();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        QVERIFY(E(again.window<Desktop>()).密码.isVisible());
        QCOMPARE(again.window<PasswordModule>().SavedKey, 456789);
    }

    // A three-digit password is typed here and confirmed through the message. The confirm on the
    // message that follows then closes it without ending the program.
    void passwordPromptSecondConfirmCloses()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        SettingsWindow &s = open(t);
        SettingsElements &c = C(s);
        c.Tab1.setCurrentPage(2);
        t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
        QTest::keyClicks(c.密码设定.edit(), QStringLiteral("123"));
        t.click(c.确认按钮, Qt::LeftButton, {300, 150});
        t.settleMessage();
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QCOMPARE(t.messageText(), QStringLiteral("密码设置过短,请重试!"));
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), QByteArray("\x7b\x00\x00\x00", 4));
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(!t.screen().hasEnded());
        QVERIFY(!shell.message().isLoaded());
    }

    void updatePromptWaitsForTheLogin()
    {
        TestShell t;
        t.sites().setDeveloperVersion(QStringLiteral("V9.9.9"));
        // key.ini is written before the build, so the boot comes up locked behind the password.
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x55\xf8\x06\x00", 4));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp(); // automatic updating is on in the shipped Update.ini
        // The check finds the newer version, but no prompt appears while the password panel is
        // showing.
        QVERIFY(checked(t));
        DesktopElements &d = E(shell.window<Desktop>());
        QVERIFY(d.密码.isVisible());
        QVERIFY(!shell.message().isLoaded());
        t.click(d.密码, Qt::LeftButton, {300, 200});
        QTest::keyClicks(d.密码.edit(), QStringLiteral("456789"));
        // Logging in hides the panel, and the postponed update prompt appears with its confirm
        // button.
        t.click(d.登陆键);
        QVERIFY(!d.密码.isVisible());
        QVERIFY(shell.message().isVisible());
        QVERIFY(E(shell.message()).确认按钮.isVisible());
        QVERIFY(t.messageText().endsWith(QStringLiteral("V9.9.9")));
    }

    // The new-password box edits like any box and offers no menu.
    void newPasswordBoxKeys()
    {
        TestShell t({false, true});
        t.build();
        SettingsWindow &s = open(t);
        SettingsElements &c = C(s);
        c.Tab1.setCurrentPage(2);
        t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
        QLineEdit *edit = c.密码设定.edit();
        QTest::keyClicks(edit, QStringLiteral("1234567"));
        // The expected text also follows from the six-character limit. "1234567" is held as
        // "123456"; two Left presses put the cursor before the 5, and Delete removes it, leaving
        // "12346".
        t.key(Qt::Key_Left);
        t.key(Qt::Key_Left);
        t.key(Qt::Key_Delete);
        QCOMPARE(c.密码设定.text(), QStringLiteral("12346"));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10),
                               edit->mapToGlobal(QPoint(10, 10)));
        // A context-menu event sent straight to the edit must not open a popup.
        QApplication::sendEvent(edit, &menu);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void removePassword()
    {
        TestShell t({false, true});
        // The file holds four key bytes followed by extra bytes, to show what removal keeps.
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x15\xf8\x06\x00tail", 8));
        Shell &shell = t.build();
        SettingsWindow &s = open(t);
        SettingsElements &c = C(s);
        c.Tab1.setCurrentPage(2);
        t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
        // A right click on the close-password button does nothing and shows no message.
        t.click(c.关闭密码按钮, Qt::RightButton, {300, 150});
        QVERIFY(!shell.message().isLoaded());
        // A left click rewrites the first four bytes and keeps the trailing "tail" as it was.
        t.click(c.关闭密码按钮, Qt::LeftButton, {300, 150});
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")),
                 QByteArray("\x7b\x00\x00\x00tail", 8));
        QCOMPARE(t.messageText(), QStringLiteral("密码已关闭!"));
        QVERIFY(!c.密码设定.isVisible() && !c.确认按钮.isVisible() && !c.密码提示.isVisible());
    }

    void closingRestartsTheServices()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        SettingsWindow &s = open(t);
        SystemElements &sys = E(shell.system());
        // Both services are stopped first, so their restart after closing can be seen.
        sys.Wallpaperservice.setEnabled(false);
        sys.Autoupdateservice.setEnabled(false);
        t.click(s.closeButton());
        // Sixteen frames after the close click the window is still loaded; it unloads on the
        // seventeenth.
        t.advance(16 * kFrame);
        QVERIFY(s.isLoaded());
        t.advance(kFrame);
        QVERIFY(!s.isLoaded());
        QVERIFY(sys.Wallpaperservice.enabled());
        QVERIFY(sys.Autoupdateservice.enabled());
        t.advance(kFrame);
        // One frame later the value is read again from Update.ini, giving the shipped 1 rather
        // than the 0 that open() set.
        QCOMPARE(shell.system().autoUpdate(), 1); // reread from Update.ini
    }

    void updateCheck_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("autoUpdate");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("prompt");
        // The result caption for a new version; the prompt in the message uses different wording.
        const QString newer = QStringLiteral(
                "检测到新的软件版本，请前往应用商店更新至最新版本\r\n新的软件版本号为:V3.1.0");
        // A matching version gives "already newest" and no prompt.
        QTest::newRow("already newest") << "V3.0.0" << true << 1 << "已经是最新版本了！" << false;
        QTest::newRow("new version, automatic updating on")
                << "V3.1.0" << true << 1 << newer << true;
        // With automatic updating off, the caption still reports the new version, but no prompt
        // appears.
        QTest::newRow("new version, automatic updating off")
                << "V3.1.0" << true << 0 << newer << false;
        // Any other version on the site counts as a new one, an older too.
        QTest::newRow("older version on the site")
                << "V2.9.9" << true << 1
                << QString(newer).replace(QStringLiteral("V3.1.0"), QStringLiteral("V2.9.9"))
                << true;
        QTest::newRow("unreachable")
                << "V3.0.0" << false << 1 << "网络连接异常，请检查您的网络后再试。" << false;
    }
    void updateCheck()
    {
        QFETCH(QString, version);
        QFETCH(bool, reachable);
        QFETCH(int, autoUpdate);
        QFETCH(QString, result);
        QFETCH(bool, prompt);
        TestShell t;
        t.sites().setDeveloperVersion(version);
        // The unreachable row makes the developer site fail, so the caption shows the network
        // error.
        if (!reachable)
            t.sites().setMode(Site::Developer, Mode::Unreachable);
        Shell &shell = t.build();
        SettingsWindow &s = open(t, 0, autoUpdate);
        QVERIFY(checked(t));
        QCOMPARE(C(s).Result.caption(), result);
        QCOMPARE(shell.message().isVisible(), prompt);
        // The fetched page is saved whether or not the site was reached. It ends with CRLF and
        // holds the version, or the unreachable-page text when the site failed.
        const QByteArray saved = t.readFile(QStringLiteral("配置文件/Serverinformation.ini"));
        QVERIFY(saved.endsWith("\r\n"));
        QVERIFY(saved.contains(reachable ? version.toUtf8()
                                         : QStringLiteral("无法访问此页面").toUtf8()));
        if (prompt) {
            QCOMPARE(t.messageText(),
                     QStringLiteral("检测到新的软件版本，是否需要更新？\r\n新的软件版本号为:")
                             + version);
            QVERIFY(E(shell.message()).确认按钮.isVisible());
            t.settleMessage();
            // Confirming the prompt opens the app store, closes the message and keeps the program
            // running.
            t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
            QVERIFY(shell.window<AppStoreWindow>().isVisible());
            QVERIFY(!shell.message().isLoaded());
            QVERIFY(!t.screen().hasEnded());
        }
    }

    // The start-up check reads the developer page once; opening the settings
    // window reads it again and finds a version published meanwhile.
    void startupCheckOnceSettingsAgain()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp(); // automatic updating is on in the shipped Update.ini
        QVERIFY(checked(t));
        // The predicate never holds, so this just lets 1500 of time pass, to show that no second
        // request follows the start-up check.
        t.stepUntil([] { return false; }, 1500);
        QCOMPARE(t.sites().requestCount(Site::Developer), 1);
        QVERIFY(!shell.message().isLoaded());
        t.sites().setDeveloperVersion(QStringLiteral("V9.9.9"));
        t.click(E(shell.window<Dock>()).系统设置按钮, Qt::LeftButton, {480, 480});
        // Opening the settings window fetches the page again and shows the version published after
        // start-up.
        QVERIFY(t.stepUntil([&] {
            return C(shell.window<SettingsWindow>())
                    .Result.caption()
                    .endsWith(QStringLiteral("V9.9.9"));
        }));
        QCOMPARE(t.sites().requestCount(Site::Developer), 2);
    }

    void connectingWhileThePageLoads()
    {
        TestShell t;
        t.sites().setMode(Site::Developer, Mode::Slow);
        t.build();
        SettingsWindow &s = open(t);
        // After fifty frames the slow page has still not answered.
        for (int i = 0; i < 50; ++i) {
            t.advance(kFrame);
            QCoreApplication::processEvents();
        }
        QCOMPARE(C(s).Result.caption(), QStringLiteral("正在连接至远程服务器..."));
        // The caption still says it is connecting, and the update service stays enabled because
        // the check has not finished.
        QVERIFY(E(t.shell().system()).Updateservice.enabled());
    }

    // An update prompt left unanswered takes nothing of itself into the
    // next question: the exit question's confirm ends the program.
    void anUnansweredPromptLeavesNothingBehind()
    {
        TestShell t;
        t.sites().setDeveloperVersion(QStringLiteral("V9.9.9"));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp(); // automatic updating is on in the shipped Update.ini
        QVERIFY(checked(t));
        QVERIFY(shell.message().isVisible());
        // The user leaves the prompt and later asks to leave the system.
        t.click(shell.window<Desktop>().self(), Qt::LeftButton, {4500, 3000});
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        t.settleMessage();
        // The exit question's confirm ends the program and does not open the app store, so the
        // earlier prompt's action was not carried over.
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(t.screen().hasEnded());
        QVERIFY(!shell.window<AppStoreWindow>().isVisible());
    }
};

PELORIX_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
