// Locked means locked: from the start of a lock to the login only the login
// panel answers, through real mouse and key events; after the login every
// window comes back as it was; keys always reach a window.
#include "apps/anime/animeassistant.h"
#include "apps/files/myfileswindow.h"
#include "apps/settings/settingswindow.h"
#include "apps/store/appstorewindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "apps/anime/sidebar.h"
#include "bars/statusbar.h"
#include "core/browser.h"
#include "core/messagewindow.h"
#include "core/systemwindow.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"
#include "desktop/passwordmodule.h"

#include "testmain.h"
#include "testshell.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using Site = SampleSites::Site;

class TestLock final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;
    static QByteArray key() { return QByteArray("\x55\xf8\x06\x00", 4); } // 456789

    // A shell with a password, booted, rolled up and logged in.
    static Shell &loggedIn(TestShell &t)
    {
        t.writeFile(QStringLiteral("配置文件/key.ini"), key());
        Shell &shell = t.build();
        if (!t.bootToDesktop())
            return shell;
        t.rollUp();
        login(t, QStringLiteral("456789"));
        return shell;
    }
    static void type(TestShell &t, const QString &digits)
    {
        DesktopElements &d = E(t.shell().window<Desktop>());
        t.click(d.密码, Qt::LeftButton, {300, 200});
        QTest::keyClicks(d.密码.edit(), digits);
    }
    static void login(TestShell &t, const QString &digits)
    {
        type(t, digits);
        t.click(E(t.shell().window<Desktop>()).登陆键);
    }
    // The windows and bars that must not be seen while locked.
    static QList<host::Form *> apart(Shell &shell)
    {
        QList<host::Form *> forms
                = {&shell.window<Dock>(),          &shell.window<MenuBar>(),
                   &shell.window<ContextMenu>(),   &shell.window<SettingsWindow>(),
                   &shell.window<MyFilesWindow>(), &shell.window<ImageViewer>(),
                   &shell.window<VideoPlayer>(),   &shell.window<AnimeAssistant>(),
                   &shell.window<Sidebar>(),       &shell.window<AppStoreWindow>(),
                   &shell.window<WeatherWindow>()};
        if (Browser *b = shell.browser())
            forms << &b->window();
        return forms;
    }
    static QStringList visibleApart(Shell &shell)
    {
        QStringList names;
        for (host::Form *f : apart(shell)) {
            if (f->isVisible())
                names << f->name();
        }
        DesktopElements &d = E(shell.window<Desktop>());
        for (host::PictureBox *icon : {&d.Bilibili, &d.OSstore, &d.Weather}) {
            if (icon->isVisible())
                names << QStringLiteral("icon");
        }
        return names;
    }
    static void openWindow(TestShell &t, const QString &which)
    {
        Shell &shell = t.shell();
        DockElements &dock = E(shell.window<Dock>());
        DesktopElements &d = E(shell.window<Desktop>());
        if (which == QLatin1String("settings"))
            t.click(dock.系统设置按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("my files"))
            t.click(dock.系统文件按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("video player"))
            t.click(dock.视频播放器按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("browser"))
            t.click(dock.浏览器按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("image viewer"))
            shell.window<ImageViewer>().open(
                    host::Picture::fromFile(t.path(QStringLiteral("User/海边日落.jpg"))));
        else if (which == QLatin1String("anime assistant"))
            t.doubleClick(d.Bilibili);
        else if (which == QLatin1String("day sidebar")) {
            t.doubleClick(d.Bilibili);
            t.advance(17 * kFrame);
            t.click(C(shell.window<AnimeAssistant>()).Command2, Qt::LeftButton, {300, 300});
        } else if (which == QLatin1String("app store"))
            t.doubleClick(d.OSstore);
        else if (which == QLatin1String("weather"))
            t.doubleClick(d.Weather);
        else if (which == QLatin1String("context menu"))
            t.click(shell.window<Desktop>().self(), Qt::RightButton, {9000, 6000});
        t.advance(17 * kFrame);
    }

private Q_SLOTS:
    // One row per way past the lock that was open: whatever was open or
    // typed before, after the menu bar's lock and the roll-up nothing but
    // the login panel is there, and the password still opens it.
    void nothingButTheLoginPanel_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("digits of the last login in the box") << "";
        QTest::newRow("settings") << "settings";
        QTest::newRow("my files") << "my files";
        QTest::newRow("image viewer") << "image viewer";
        QTest::newRow("video player") << "video player";
        QTest::newRow("browser") << "browser";
        QTest::newRow("anime assistant") << "anime assistant";
        QTest::newRow("anime assistant's day sidebar") << "day sidebar";
        QTest::newRow("app store") << "app store";
        QTest::newRow("weather") << "weather";
        QTest::newRow("context menu") << "context menu";
    }
    void nothingButTheLoginPanel()
    {
        QFETCH(QString, open);
        TestShell t;
        Shell &shell = loggedIn(t);
        DesktopElements &d = E(shell.window<Desktop>());
        QVERIFY(!d.密码.isVisible());
        openWindow(t, open);
        t.lockFromTheMenuBar();
        // Hidden from the start of the lock, under the cover too.
        QCOMPARE(visibleApart(shell), QStringList());
        t.rollUp();
        QVERIFY(d.密码.isVisible());
        QVERIFY(d.密码.text().isEmpty());
        QCOMPARE(visibleApart(shell), QStringList());
        // Enter with the untouched box opens nothing.
        t.click(d.密码, Qt::LeftButton, {300, 200});
        t.key(Qt::Key_Return);
        QCOMPARE(t.messageText(), QStringLiteral("请输入密码!"));
        QVERIFY(d.密码.isVisible());
        t.key(Qt::Key_Escape);
        // The desktop's menu does not open over the panel.
        t.click(shell.window<Desktop>().self(), Qt::RightButton, {6000, 6000});
        QCOMPARE(visibleApart(shell), QStringList());
        login(t, QStringLiteral("456789"));
        QVERIFY(!d.密码.isVisible());
        QVERIFY(d.密码.text().isEmpty());
        QVERIFY(shell.window<Dock>().isVisible());
        QVERIFY(d.Weather.isVisible());
    }

    // The dock answers only after the login, also while the cover rolls up.
    void dockDuringTheRollUp()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        t.lockFromTheMenuBar();
        t.click(shell.window<StatusBar>().self(), Qt::LeftButton, {15000, 12000});
        for (int i = 0; i < 17 && E(shell.window<StatusBar>()).Timer1.enabled(); ++i) {
            t.advance(25);
            t.click(E(shell.window<Dock>()).系统设置按钮, Qt::LeftButton, {480, 480});
            t.click(E(shell.window<Desktop>()).OSstore, Qt::LeftButton, {480, 480});
            t.doubleClick(E(shell.window<Desktop>()).OSstore, {480, 480});
        }
        t.advance(25);
        QVERIFY(!E(shell.window<StatusBar>()).Timer1.enabled());
        QCOMPARE(visibleApart(shell), QStringList());
        QVERIFY(!shell.window<SettingsWindow>().isVisible());
        QVERIFY(!shell.window<AppStoreWindow>().isLoaded());
    }

    // A question left open before the lock cannot be used to get past it:
    // Esc on the login panel asks to leave, and that confirm ends the
    // program; it opens no store and stores no password.
    void staleQuestions_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("update prompt left open") << "update";
        QTest::newRow("password question left open") << "password";
    }
    void staleQuestions()
    {
        QFETCH(QString, question);
        TestShell t;
        if (question == QLatin1String("update"))
            t.sites().setDeveloperVersion(QStringLiteral("V9.9.9"));
        Shell &shell = loggedIn(t);
        if (question == QLatin1String("update")) {
            QVERIFY(t.stepUntil([&] { return shell.message().isVisible(); }));
            QVERIFY(t.messageText().endsWith(QStringLiteral("V9.9.9")));
        } else {
            openWindow(t, QStringLiteral("settings"));
            t.askToSetPassword(QStringLiteral("111111"));
            QCOMPARE(t.messageText(), QStringLiteral("是否确认设定?"));
        }
        t.settleMessage();
        t.lockFromTheMenuBar();
        t.rollUp();
        QVERIFY(!shell.message().isVisible());
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        t.settleMessage();
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(t.screen().hasEnded());
        QVERIFY(!shell.window<AppStoreWindow>().isVisible());
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), key());
    }

    // After the login every window is back where it was, in the same order,
    // as it was; the dialog the lock set aside too.
    void windowsComeBackAsTheyWere()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        openWindow(t, QStringLiteral("weather"));
        openWindow(t, QStringLiteral("settings"));
        shell.window<SettingsWindow>().move(3000, 2000);
        t.click(C(shell.window<SettingsWindow>()).Label(1), Qt::LeftButton, {200, 150});
        openWindow(t, QStringLiteral("my files"));
        openWindow(t, QStringLiteral("anime assistant"));
        shell.message().showNotice(QStringLiteral("锁屏壁纸设置成功！"));
        t.settleMessage();
        const QList<host::Form *> windows
                = {&shell.window<WeatherWindow>(), &shell.window<SettingsWindow>(),
                   &shell.window<MyFilesWindow>(), &shell.window<AnimeAssistant>()};
        QList<QRectF> places;
        for (host::Form *w : windows)
            places << w->geometry();
        // The windows from the bottom up.
        const auto order = [&] {
            QList<host::Form *> z = windows;
            const QObjectList children = t.screen().children();
            std::sort(z.begin(), z.end(), [&](host::Form *a, host::Form *b) {
                return children.indexOf(a->surface()) < children.indexOf(b->surface());
            });
            return z;
        };
        const QList<host::Form *> before = order();
        t.lockFromTheMenuBar();
        t.rollUp();
        QVERIFY(!shell.message().isVisible());
        // A wrong password's notice uses the dialog meanwhile.
        login(t, QStringLiteral("111111"));
        QCOMPARE(t.messageText(), QStringLiteral("密码输入错误,请重试!"));
        login(t, QStringLiteral("456789"));
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY2(windows[i]->isDrawn(), qPrintable(windows[i]->name()));
            QCOMPARE(windows[i]->geometry(), places[i]);
        }
        QCOMPARE(order(), before);
        QCOMPARE(C(shell.window<SettingsWindow>()).Tab1.currentPage(), 1);
        QCOMPARE(t.messageText(), QStringLiteral("锁屏壁纸设置成功！"));
    }

    // A playing video waits while locked and plays on after the login.
    void theVideoWaitsForTheLogin()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        VideoPlayer &v = shell.window<VideoPlayer>();
        v.setUrl(t.path(QStringLiteral("User/示例视频.mkv")));
        v.show();
        host::MediaView &media = C(v).MediaPlayer;
        QVERIFY(waitUntil([&] { return media.isPlaying() && media.position() > 200; }, 20000));
        t.lockFromTheMenuBar();
        QVERIFY(waitUntil([&] { return !media.isPlaying(); }, 5000));
        const qint64 at = media.position();
        waitUntil([] { return false; }, 500);
        QVERIFY(qAbs(media.position() - at) < 100);
        t.rollUp();
        login(t, QStringLiteral("456789"));
        QVERIFY(v.isVisible());
        QVERIFY(waitUntil([&] { return media.isPlaying(); }, 5000));
    }

    // Every way in that is not the mouse, at the login panel: one row per
    // way. Nothing behind the lock acts, the password stays as it is, and
    // the panel still asks for it; after the login nothing that was asked
    // for behind the lock has happened.
    void nothingActsBehindTheLock_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("screen reader presses the hidden dock's settings launcher") << "dock";
        QTest::newRow("screen reader presses the hidden settings' 关闭系统密码") << "remove";
        QTest::newRow("screen reader writes a new password and presses 确认设定") << "set";
        QTest::newRow("screen reader presses the bar's menu button") << "menu button";
        QTest::newRow("Menu key, then Enter") << "menu key";
        QTest::newRow("Tab round the panel, Space on each stop") << "tab";
        QTest::newRow("a timer shows a window and a notice") << "timer";
        QTest::newRow("the update prompt arrives while locked") << "update";
    }
    void nothingActsBehindTheLock()
    {
        QFETCH(QString, way);
        TestShell t;
        if (way == QLatin1String("update"))
            t.sites().setDeveloperVersion(QStringLiteral("V9.9.9"));
        Shell &shell = loggedIn(t);
        DesktopElements &d = E(shell.window<Desktop>());
        const bool settingsOpen = way == QLatin1String("remove") || way == QLatin1String("set");
        if (way == QLatin1String("update")) {
            // The first prompt, answered, before the lock.
            QVERIFY(t.stepUntil([&] { return shell.message().isVisible(); }));
            shell.message().unload();
        }
        if (settingsOpen) {
            openWindow(t, QStringLiteral("settings"));
            SettingsElements &c = C(shell.window<SettingsWindow>());
            t.click(c.Label(2), Qt::LeftButton, {200, 150});
            t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
            QVERIFY(c.密码设定.isVisible());
        }
        t.lockFromTheMenuBar();
        t.rollUp();
        QVERIFY(d.密码.isVisible());
        const auto press = [](host::Element &e) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(e.widget());
            QVERIFY(a && a->actionInterface());
            // Not offered, and not done when asked for all the same.
            QVERIFY(!a->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()));
            QVERIFY(a->state().disabled);
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        host::Timer timer(t.clock(), std::chrono::milliseconds(16), false);
        if (way == QLatin1String("dock")) {
            press(E(shell.window<Dock>()).系统设置按钮);
        } else if (way == QLatin1String("remove")) {
            press(C(shell.window<SettingsWindow>()).关闭密码按钮);
        } else if (way == QLatin1String("set")) {
            SettingsElements &c = C(shell.window<SettingsWindow>());
            QAccessibleInterface *box = QAccessible::queryAccessibleInterface(c.密码设定.edit());
            QVERIFY(box && box->editableTextInterface());
            box->editableTextInterface()->insertText(0, QStringLiteral("111111"));
            box->setText(QAccessible::Value, QStringLiteral("222222"));
            QVERIFY(c.密码设定.text().isEmpty());
            press(c.确认按钮);
        } else if (way == QLatin1String("menu button")) {
            QVERIFY(!E(shell.window<StatusBar>()).Menu.isVisible());
            press(E(shell.window<StatusBar>()).Menu);
        } else if (way == QLatin1String("menu key")) {
            t.click(shell.window<Desktop>().self(), Qt::LeftButton, {6000, 6000});
            t.key(Qt::Key_Menu);
            t.key(Qt::Key_Return);
            QVERIFY(t.messageText() != QStringLiteral("This is a system image"));
            // The keys are still the panel's: the login works by keys alone.
            t.click(d.密码, Qt::LeftButton, {300, 200});
            t.key(Qt::Key_Menu);
            for (const QChar c : QStringLiteral("111111"))
                t.key(Qt::Key_0 + c.digitValue(), QString(c));
            QCOMPARE(d.密码.text(), QStringLiteral("111111"));
            d.密码.setText({});
        } else if (way == QLatin1String("tab")) {
            shell.message().unload();
            for (int i = 0; i < 8; ++i) {
                t.key(Qt::Key_Tab);
                QWidget *focus = QApplication::focusWidget();
                QVERIFY(focus == d.密码.widget() || focus == d.登陆键.widget());
                if (focus == d.登陆键.widget())
                    t.key(Qt::Key_Space);
                shell.message().unload();
            }
        } else if (way == QLatin1String("timer")) {
            timer.setHandler([&] {
                shell.window<SettingsWindow>().show();
                shell.message().showNotice(QStringLiteral("锁屏壁纸设置成功！"));
                timer.setEnabled(false);
            });
            // (The update check's answer may have loaded it, unseen.)
            shell.window<SettingsWindow>().unload();
            timer.setEnabled(true);
            t.advance(100);
            QVERIFY(!shell.window<SettingsWindow>().isLoaded());
        } else if (way == QLatin1String("update")) {
            // The roll-up started the check; its answer comes behind the lock.
            QVERIFY(E(shell.system()).Updateservice.enabled());
            QVERIFY(t.stepUntil([&] { return !E(shell.system()).Updateservice.enabled(); }));
            QVERIFY(!shell.message().isVisible());
            t.key(Qt::Key_Return);
            QVERIFY(!shell.window<AppStoreWindow>().isLoaded());
        }
        t.advance(20 * kFrame);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), key());
        QVERIFY(d.密码.isVisible());
        QCOMPARE(visibleApart(shell), QStringList());
        QVERIFY2(!shell.message().isVisible() || t.messageText() == QStringLiteral("请输入密码!"),
                 qPrintable(t.messageText()));
        shell.message().unload();
        login(t, QStringLiteral("456789"));
        QVERIFY(!d.密码.isVisible());
        t.settleMessage();
        // What was asked for behind the lock: only the notice and the
        // prompt, which wait for the login; nothing that a control behind
        // it would have done.
        QCOMPARE(shell.window<SettingsWindow>().isVisible(), settingsOpen);
        QVERIFY(!shell.window<MenuBar>().isVisible());
        QVERIFY(!shell.window<ContextMenu>().isVisible());
        if (way == QLatin1String("timer"))
            QCOMPARE(t.messageText(), QStringLiteral("锁屏壁纸设置成功！"));
        else if (way == QLatin1String("update"))
            QVERIFY(t.messageText().endsWith(QStringLiteral("V9.9.9")));
        else
            QVERIFY(!shell.message().isVisible());
        if (way == QLatin1String("set"))
            QVERIFY(C(shell.window<SettingsWindow>()).密码设定.text().isEmpty());
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), key());
    }

    // The password module itself refuses behind the lock, whoever asks.
    void thePasswordStaysWhileLocked()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        t.lockFromTheMenuBar();
        shell.window<PasswordModule>().RemovePassword();
        shell.window<PasswordModule>().SetPassword(QStringLiteral("111111"));
        QCOMPARE(t.readFile(QStringLiteral("配置文件/key.ini")), key());
    }

    // The password 012345 is stored as the number 12345: its six digits
    // open the lock, five do not.
    void sixDigitsOpenTheLock_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the six digits") << "012345" << true;
        QTest::newRow("the number without its zero") << "12345" << false;
        QTest::newRow("another six digits") << "012346" << false;
    }
    void sixDigitsOpenTheLock()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        login(t, typed);
        QCOMPARE(!E(shell.window<Desktop>()).密码.isVisible(), opens);
        QCOMPARE(shell.window<Dock>().isVisible(), opens);
        if (!opens)
            QCOMPARE(t.messageText(), QStringLiteral("密码输入错误,请重试!"));
    }

    // A question opened over the login panel keeps the keys after the
    // login, over the windows that come back.
    void theQuestionKeepsTheKeysAfterTheLogin()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        openWindow(t, QStringLiteral("settings"));
        t.lockFromTheMenuBar();
        t.rollUp();
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        t.settleMessage();
        login(t, QStringLiteral("456789"));
        QVERIFY(shell.window<SettingsWindow>().isVisible());
        QVERIFY(shell.message().isVisible());
        QCOMPARE(t.screen().activeForm(), &shell.message());
        t.key(Qt::Key_Escape);
        QVERIFY(!shell.message().isLoaded());
        QCOMPARE(t.screen().activeForm(), &shell.window<SettingsWindow>());
    }

    // When the window with the keys goes, the one beneath takes them, with
    // the focus where it was: one row per way a window goes.
    void keysAlwaysReachAWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("wrong password's notice closed with its button") << "notice button";
        QTest::newRow("wrong password's notice closed by Esc") << "notice esc";
        QTest::newRow("exit question cancelled by Esc") << "exit esc";
        QTest::newRow("exit question cancelled with its button") << "exit button";
    }
    void keysAlwaysReachAWindow()
    {
        QFETCH(QString, way);
        TestShell t;
        Shell &shell = loggedIn(t);
        t.lockFromTheMenuBar();
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        MessageWindow &msg = shell.message();
        if (way.startsWith(QLatin1String("notice"))) {
            login(t, QStringLiteral("111111"));
            QCOMPARE(t.messageText(), QStringLiteral("密码输入错误,请重试!"));
        } else {
            t.key(Qt::Key_Escape);
            QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        }
        t.settleMessage();
        if (way.endsWith(QLatin1String("esc")))
            t.key(Qt::Key_Escape);
        else if (way.startsWith(QLatin1String("notice")))
            t.click(E(msg).关闭, Qt::LeftButton, {240, 240});
        else
            t.click(E(msg).取消按钮, Qt::LeftButton, {480, 480});
        QVERIFY(!msg.isLoaded());
        QCOMPARE(t.screen().activeForm(), &shell.window<Desktop>());
        // Typed digits reach the login box, and Enter logs in.
        for (const QChar c : QStringLiteral("456789"))
            t.key(Qt::Key_0 + c.digitValue(), QString(c));
        QCOMPARE(d.密码.text(), QStringLiteral("456789"));
        t.key(Qt::Key_Return);
        QVERIFY(!d.密码.isVisible());
        // And Esc asks to leave again, as the first time.
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
    }
};

PELORIX_TEST_MAIN(TestLock)
#include "tst_lock.moc"
