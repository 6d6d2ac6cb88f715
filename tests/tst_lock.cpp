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
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"
#include "desktop/passwordmodule.h"

#include "testmain.h"
#include "testshell.h"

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
        DesktopElements &d = E(t.shell().desktop());
        t.click(d.密码, Qt::LeftButton, {300, 200});
        QTest::keyClicks(d.密码.edit(), digits);
    }
    static void login(TestShell &t, const QString &digits)
    {
        type(t, digits);
        t.click(E(t.shell().desktop()).登陆键);
    }
    // The windows and bars that must not be seen while locked.
    static QList<host::Form *> apart(Shell &shell)
    {
        QList<host::Form *> forms
                = {&shell.dock(),        &shell.menuBar(),        &shell.contextMenu(),
                   &shell.settings(),    &shell.myFiles(),        &shell.imageViewer(),
                   &shell.videoPlayer(), &shell.animeAssistant(), &shell.sidebar(),
                   &shell.appStore(),    &shell.weather()};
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
        DesktopElements &d = E(shell.desktop());
        for (host::PictureBox *icon : {&d.Bilibili, &d.OSstore, &d.Weather}) {
            if (icon->isVisible())
                names << QStringLiteral("icon");
        }
        return names;
    }
    static void openWindow(TestShell &t, const QString &which)
    {
        Shell &shell = t.shell();
        DockElements &dock = E(shell.dock());
        DesktopElements &d = E(shell.desktop());
        if (which == QLatin1String("settings"))
            t.click(dock.系统设置按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("my files"))
            t.click(dock.系统文件按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("video player"))
            t.click(dock.视频播放器按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("browser"))
            t.click(dock.浏览器按钮, Qt::LeftButton, {480, 480});
        else if (which == QLatin1String("image viewer"))
            shell.imageViewer().open(
                    host::Picture::fromFile(t.path(QStringLiteral("User/海边日落.jpg"))));
        else if (which == QLatin1String("anime assistant"))
            t.doubleClick(d.Bilibili);
        else if (which == QLatin1String("day sidebar")) {
            t.doubleClick(d.Bilibili);
            t.advance(17 * kFrame);
            t.click(C(shell.animeAssistant()).Command2, Qt::LeftButton, {300, 300});
        } else if (which == QLatin1String("app store"))
            t.doubleClick(d.OSstore);
        else if (which == QLatin1String("weather"))
            t.doubleClick(d.Weather);
        else if (which == QLatin1String("context menu"))
            t.click(shell.desktop().self(), Qt::RightButton, {9000, 6000});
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
        DesktopElements &d = E(shell.desktop());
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
        t.click(shell.desktop().self(), Qt::RightButton, {6000, 6000});
        QCOMPARE(visibleApart(shell), QStringList());
        login(t, QStringLiteral("456789"));
        QVERIFY(!d.密码.isVisible());
        QVERIFY(d.密码.text().isEmpty());
        QVERIFY(shell.dock().isVisible());
        QVERIFY(d.Weather.isVisible());
    }

    // The dock answers only after the login, also while the cover rolls up.
    void dockDuringTheRollUp()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        t.lockFromTheMenuBar();
        t.click(shell.statusBar().self(), Qt::LeftButton, {15000, 12000});
        for (int i = 0; i < 17 && E(shell.statusBar()).Timer1.enabled(); ++i) {
            t.advance(25);
            t.click(E(shell.dock()).系统设置按钮, Qt::LeftButton, {480, 480});
            t.click(E(shell.desktop()).OSstore, Qt::LeftButton, {480, 480});
            t.doubleClick(E(shell.desktop()).OSstore, {480, 480});
        }
        t.advance(25);
        QVERIFY(!E(shell.statusBar()).Timer1.enabled());
        QCOMPARE(visibleApart(shell), QStringList());
        QVERIFY(!shell.settings().isVisible());
        QVERIFY(!shell.appStore().isLoaded());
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
            SettingsElements &c = C(shell.settings());
            t.click(c.Label(2), Qt::LeftButton, {200, 150});
            t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
            QTest::keyClicks(c.密码设定.edit(), QStringLiteral("111111"));
            t.click(c.确认按钮, Qt::LeftButton, {300, 150});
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
        QVERIFY(!shell.appStore().isVisible());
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
        shell.settings().move(3000, 2000);
        t.click(C(shell.settings()).Label(1), Qt::LeftButton, {200, 150});
        openWindow(t, QStringLiteral("my files"));
        openWindow(t, QStringLiteral("anime assistant"));
        shell.message().showNotice(QStringLiteral("锁屏壁纸设置成功！"));
        t.settleMessage();
        const QList<host::Form *> windows
                = {&shell.weather(), &shell.settings(), &shell.myFiles(), &shell.animeAssistant()};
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
        QCOMPARE(C(shell.settings()).Tab1.currentPage(), 1);
        QCOMPARE(t.messageText(), QStringLiteral("锁屏壁纸设置成功！"));
    }

    // A playing video waits while locked and plays on after the login.
    void theVideoWaitsForTheLogin()
    {
        TestShell t;
        Shell &shell = loggedIn(t);
        VideoPlayer &v = shell.videoPlayer();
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
        DesktopElements &d = E(shell.desktop());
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
        QCOMPARE(t.screen().activeForm(), &shell.desktop());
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
