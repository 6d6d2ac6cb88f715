// What a person without a mouse meets: every control's role and Chinese
// name through Qt's accessibility (what AT-SPI hands a screen reader), the
// keys of every window through real key events, and the input method in
// the text boxes.
#include "apps/anime/animeassistant.h"
#include "apps/anime/sidebar.h"
#include "apps/files/myfileswindow.h"
#include "apps/settings/settingswindow.h"
#include "apps/store/appstorewindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"
#include "core/browser.h"
#include "core/configstore.h"
#include "core/messagewindow.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"
#include "web/timeline.h"

#include "host/accessible.h"
#include "host/mediaview.h"
#include "testmain.h"
#include "testshell.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

// One node as a screen reader would meet it, copied out of the live accessibility tree so it can
// still be checked after the windows it came from are hidden or unloaded.
struct Node
{
    QAccessible::Role role;
    QString name;
    QString description;
    // Copied from state().checked, so it says whether a switch or check box was on at the moment
    // its snapshot was taken.
    bool checked = false;
    // Orders by role and then name only; description and checked play no part, so two nodes with
    // the same role and name compare equal even if their states differ.
    bool operator<(const Node &o) const { return std::tie(role, name) < std::tie(o.role, o.name); }
};

// Every node a screen reader can reach under a widget and is shown.
void walk(QAccessibleInterface *node, std::vector<Node> &out, int depth = 0)
{
    // A null child ends only that branch, and the depth cap of 40 stops the walk on a tree that
    // nests deeper than that, for instance one whose children lead back to an ancestor.
    if (!node || depth > 40)
        return;
    // An invisible node is not recorded, but its children are still walked below, so a visible
    // child under a hidden parent is still counted.
    if (!node->state().invisible)
        out.push_back({node->role(), node->text(QAccessible::Name),
                       node->text(QAccessible::Description), bool(node->state().checked)});
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), out, depth + 1);
}

} // namespace

// Accessibility and keyboard test: initTestCase fills m_seen once from a single shell, and
// controls and descriptionsAndStates only read that list; every other test builds its own
// TestShell and drives it with real key and mouse events.
class TestAccess final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;
    // Lives from initTestCase to cleanupTestCase, so the one shell whose windows were snapshotted
    // stays alive while the data-driven rows are checked.
    std::unique_ptr<TestShell> m_t;
    // Grows with every snapshot and keeps duplicates: the same close button is recorded once per
    // window, and find returns the first one recorded.
    std::vector<Node> m_seen;

    // Walks from the screen's accessible interface, so only what is shown at that moment is kept;
    // callers advance the clock first so that opening animations have finished.
    void snapshot() { walk(QAccessible::queryAccessibleInterface(&m_t->screen()), m_seen); }
    // Linear search for an exact role and name; the pointer it returns points into m_seen, which
    // is no longer appended to once initTestCase is done.
    const Node *find(QAccessible::Role role, const QString &name) const
    {
        for (const Node &n : m_seen) {
            if (n.role == role && n.name == name)
                return &n;
        }
        // No match gives nullptr, which controls and descriptionsAndStates turn into a failure.
        return nullptr;
    }

private Q_SLOTS:
    // One shell, every window opened in turn; what each shows is kept.
    void initTestCase()
    {
        // A failed QVERIFY in initTestCase returns early, and Qt Test then skips every test
        // function of the class.
        m_t = std::make_unique<TestShell>();
        TestShell &t = *m_t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        // Taken after the roll-up so the desktop icons, the status bar and the dock are all shown.
        snapshot(); // the desktop, the bar, the dock
        // The bar's menu button opens the menu panel; the 20 frames that follow let it finish
        // opening before it is snapshotted.
        t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
        t.advance(20 * kFrame);
        snapshot();
        E(shell.window<MenuBar>()).Lockscreen.widget()->hide(); // nothing else of it is needed
        // Unloaded only after the snapshot above, so the panel's two buttons are already in
        // m_seen.
        shell.window<MenuBar>().unload();
        // A right click on the desktop opens the context menu, whose item is then recorded.
        t.click(shell.window<Desktop>().self(), Qt::RightButton, {9000, 6000});
        snapshot();
        // Each window is hidden once it has been snapshotted, so the next snapshot mostly records
        // the next window alone.
        shell.window<ContextMenu>().hide();
        SettingsWindow &settings = shell.window<SettingsWindow>();
        settings.show();
        t.advance(17 * kFrame);
        // Each of the three tab labels is clicked in turn; the controls of pages that are not
        // showing are invisible and skipped, so a snapshot is needed per page.
        for (int page = 0; page < 3; ++page) {
            t.click(C(settings).Label(page), Qt::LeftButton, {200, 150});
            snapshot();
        }
        settings.hide();
        // Each window is shown, given 17 frames, snapshotted and hidden again before the next one,
        // so no two of these windows are open at the same time.
        for (host::Form *w : std::initializer_list<host::Form *>{
                     &shell.window<MyFilesWindow>(), &shell.window<VideoPlayer>(),
                     &shell.window<AppStoreWindow>(), &shell.window<WeatherWindow>(),
                     &shell.browser()->window()}) {
            w->show();
            t.advance(17 * kFrame);
            snapshot();
            w->hide();
        }
        // The image viewer is opened with a real picture from the test folder, so its window and
        // heading are shown.
        shell.window<ImageViewer>().open(
                host::Picture::fromFile(t.path(QStringLiteral("User/海边日落.jpg"))));
        t.advance(17 * kFrame);
        snapshot();
        shell.window<ImageViewer>().hide();
        AnimeAssistant &anime = shell.window<AnimeAssistant>();
        anime.show();
        t.advance(17 * kFrame);
        // Command2 opens the day sidebar; the 300 ms after the click let it slide in so that its
        // tab and its collapse button are recorded.
        t.click(C(anime).Command2, Qt::LeftButton, {300, 300});
        t.advance(6 * 50);
        snapshot();
        shell.window<Sidebar>().unload();
        anime.hide();
        // The exit question is the last thing recorded; descriptionsAndStates looks in it for the
        // confirm button's description.
        shell.message().askExit(false);
        t.settleMessage();
        snapshot();
    }
    void cleanupTestCase() { m_t.reset(); }
    // Role and name of every control, window by window.
    void controls_data()
    {
        // The role is kept as an int and cast back to QAccessible::Role in controls.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // Each row is named "where: name", so a failing row shows which window and which control
        // it was.
        const auto row = [](const char *where, QAccessible::Role role, const QString &name) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(where), name)))
                    << int(role) << name;
        };
        // The names are written as UTF-8 literals and converted with fromUtf8, so they compare
        // equal to the Chinese names the widgets carry.
        for (const char *name : {"B站助手", "应用商店", "天气"})
            row("desktop icon", QAccessible::Button, QString::fromUtf8(name));
        for (const char *name : {"视频播放器", "浏览器", "系统设置", "我的文件"})
            row("dock", QAccessible::Button, QString::fromUtf8(name));
        row("status bar", QAccessible::Button, QStringLiteral("菜单"));
        row("menu bar", QAccessible::Button, QStringLiteral("锁定屏幕"));
        row("menu bar", QAccessible::Button, QStringLiteral("退出系统"));
        row("context menu", QAccessible::MenuItem, QStringLiteral("壁纸信息"));
        // Each window gives two rows, a Window and a Heading, both named by its title.
        for (const char *window : {"设置界面", "我的文件", "视频播放器", "应用商店", "天气",
                                   "浏览器", "B站助手", "图片预览器"}) {
            const QString name = QString::fromUtf8(window);
            row(window, QAccessible::Window, name);
            row(window, QAccessible::Heading, name);
        }
        // These rows pass when any one window has the button, because find stops at the first
        // match anywhere in m_seen.
        row("every window", QAccessible::Button, QStringLiteral("关闭"));
        row("every window", QAccessible::Button, QStringLiteral("最小化"));
        for (const char *name : {"关于", "个性化", "隐私与安全"})
            row("settings", QAccessible::PageTab, QString::fromUtf8(name));
        row("settings", QAccessible::CheckBox, QStringLiteral("启用必应美图"));
        row("settings", QAccessible::CheckBox, QStringLiteral("自动保持软件最新"));
        row("settings", QAccessible::Link, QStringLiteral("设定系统密码"));
        row("settings", QAccessible::Link, QStringLiteral("关闭系统密码"));
        row("settings", QAccessible::Link, QStringLiteral("更新日志"));
        row("settings", QAccessible::Button, QStringLiteral("制作信息"));
        row("settings", QAccessible::Button, QStringLiteral("壁纸一"));
        row("settings", QAccessible::Button, QStringLiteral("壁纸二"));
        row("my files", QAccessible::ListItem, QStringLiteral("海边日落.jpg"));
        row("my files", QAccessible::ListItem, QStringLiteral("示例视频.mkv"));
        row("video player", QAccessible::Slider, QStringLiteral("播放进度"));
        row("video player", QAccessible::Slider, QStringLiteral("音量"));
        row("video player", QAccessible::Link, QStringLiteral("打开文件"));
        row("browser", QAccessible::EditableText, QStringLiteral("地址栏"));
        row("browser", QAccessible::Button, QStringLiteral("刷新"));
        row("browser", QAccessible::PageTab, QStringLiteral("空白页"));
        row("app store", QAccessible::Link, QStringLiteral("Pelorix OS 官网"));
        row("anime assistant", QAccessible::Button, QStringLiteral("选择日期"));
        // The expected tab text is computed from today's date when the rows are built, with the
        // same function the sidebar is given.
        row("day sidebar", QAccessible::PageTab, web::tabDateText(QDate::currentDate(), 6));
        row("day sidebar", QAccessible::Button, QStringLiteral("收起"));
        row("message window", QAccessible::Dialog, QStringLiteral("消息窗口"));
        row("message window", QAccessible::Button, QStringLiteral("确定"));
        row("message window", QAccessible::Button, QStringLiteral("取消"));
    }
    void controls()
    {
        QFETCH(int, role);
        QFETCH(QString, name);
        // Looks the row up among all snapshots; the failure message shows the role as its enum
        // number.
        QVERIFY2(find(QAccessible::Role(role), name),
                 qPrintable(QStringLiteral("no %1 called %2").arg(role).arg(name)));
    }

    // The dialog's text goes with its buttons; a switch says whether it is
    // on; a picture that only decorates is not named.
    void descriptionsAndStates()
    {
        // The confirm button exists only in the last snapshot, the exit question.
        const Node *confirm = find(QAccessible::Button, QStringLiteral("确定"));
        QVERIFY(confirm);
        // The question's text is carried as the confirm button's description, so a screen reader
        // reads it out together with the button.
        QCOMPARE(confirm->description, QStringLiteral("真的要退出吗？"));
        // Automatic updating is on in the shipped Update.ini.
        const Node *autoUpdate = find(QAccessible::CheckBox, QStringLiteral("自动保持软件最新"));
        // Needs both that the switch was found and that it was on.
        QVERIFY(autoUpdate && autoUpdate->checked);
        const Node *daily = find(QAccessible::CheckBox, QStringLiteral("启用必应美图"));
        QVERIFY(daily && !daily->checked);
        // Checks every button and link in every snapshot, not only the ones listed in
        // controls_data.
        for (const Node &n : m_seen) {
            if (n.role == QAccessible::Button || n.role == QAccessible::Link)
                QVERIFY2(!n.name.isEmpty(), "a control without a name");
        }
    }

    // The login box is a password field, named.
    void loginBoxIsAPasswordField()
    {
        // The four bytes are written to key.ini before build, so this shell starts with a login
        // box on the desktop.
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        // Asks for the edit's interface directly rather than through m_seen, which comes from a
        // shell without a password.
        QAccessibleInterface *box
                = QAccessible::queryAccessibleInterface(E(shell.window<Desktop>()).密码.edit());
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("密码"));
        // passwordEdit is what tells a screen reader not to read out the characters typed.
        QVERIFY(box->state().passwordEdit);
    }

    // Keys for every action, through real key events: one row per window
    // and key, with what it must do.
    void keys_data()
    {
        // The row name and the what column hold the same text; keys picks its branch by the
        // prefixes and substrings of that text, so changing the wording of a row can change which
        // branch runs.
        QTest::addColumn<QString>("what");
        for (const char *row :
             {"cover: Enter rolls it up", "cover: Space rolls it up",
              "desktop: the first icon has the keys after the roll-up",
              "desktop: arrows go from icon to icon and Enter opens",
              "desktop: Tab goes round the icons, the bar and the dock",
              "desktop: the Menu key opens the context menu", "desktop: Esc asks to leave",
              "context menu: Esc closes it and asks nothing", "menu bar: Esc closes the panel",
              "dialog: Tab to cancel, Enter cancels, the desktop has the keys again",
              "dialog: Enter confirms", "settings: Space turns a focused switch",
              "my files: Enter opens the selected entry",
              "login: the first icon has the keys after the password"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }
    void keys()
    {
        QFETCH(QString, what);
        // Only the login row writes the key file, so only it meets a password box after the
        // roll-up.
        const bool login = what.startsWith(QLatin1String("login"));
        TestShell t;
        if (login)
            t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        // A second after boot the status bar, still covering the screen, holds the keys.
        t.advance(1000);
        QCOMPARE(t.screen().activeForm(), &shell.window<StatusBar>());
        DesktopElements &d = E(shell.window<Desktop>());
        // Waits for the bar's Timer1 to stop, at most 40 steps of 25 ms, that is one second; it
        // returns early once the timer is disabled.
        const auto settle = [&] {
            for (int i = 0; i < 40 && E(shell.window<StatusBar>()).Timer1.enabled(); ++i)
                t.advance(25);
        };
        // The cover rows only check that Enter or Space starts the roll-up and that the bar ends
        // at its normal height.
        if (what.startsWith(QLatin1String("cover"))) {
            t.key(what.contains(QLatin1String("Space")) ? Qt::Key_Space : Qt::Key_Return);
            QVERIFY(E(shell.window<StatusBar>()).Timer1.enabled());
            settle();
            QCOMPARE(shell.window<StatusBar>().height(), StatusBar::kBarHeight);
            return;
        }
        // Every other row first rolls the cover up with Enter.
        t.key(Qt::Key_Return);
        settle();
        QWidget *first = d.Bilibili.widget();
        if (login) {
            QVERIFY(d.密码.edit()->hasFocus());
            // Each digit is sent as its key code and its text: '3' gives Key_0 + 3, which is
            // Key_3, with text "3".
            for (const QChar c : QStringLiteral("012345"))
                t.key(Qt::Key_0 + c.digitValue(), QString(c));
            t.key(Qt::Key_Return);
            // After Enter the password box is gone and the first desktop icon has the keys.
            QVERIFY(!d.密码.isVisible());
            QVERIFY(first->hasFocus());
            return;
        }
        QVERIFY(first->hasFocus());
        if (what.contains(QLatin1String("first icon")))
            return;
        // From the first icon: Down reaches OSstore, Right reaches Weather, Down wraps round to
        // the first, Up goes back to Weather, and Enter opens it.
        if (what.contains(QLatin1String("arrows"))) {
            t.key(Qt::Key_Down);
            QVERIFY(d.OSstore.widget()->hasFocus());
            t.key(Qt::Key_Right);
            QVERIFY(d.Weather.widget()->hasFocus());
            t.key(Qt::Key_Down); // round to the first
            QVERIFY(first->hasFocus());
            t.key(Qt::Key_Up);
            QVERIFY(d.Weather.widget()->hasFocus());
            t.key(Qt::Key_Return);
            QVERIFY(shell.window<WeatherWindow>().isVisible());
        } else if (what.contains(QLatin1String("Tab goes"))) {
            // The icons, the bar's menu button, the dock's launchers, round.
            QWidget *const order[] = {d.OSstore.widget(),
                                      d.Weather.widget(),
                                      E(shell.window<StatusBar>()).Menu.widget(),
                                      E(shell.window<Dock>()).视频播放器按钮.widget(),
                                      E(shell.window<Dock>()).浏览器按钮.widget(),
                                      E(shell.window<Dock>()).系统设置按钮.widget(),
                                      E(shell.window<Dock>()).系统文件按钮.widget(),
                                      first};
            // One Tab per entry; the last entry is the first icon again, so the loop also checks
            // that Tab wraps round.
            for (QWidget *next : order) {
                t.key(Qt::Key_Tab);
                QVERIFY(next->hasFocus());
            }
            // From the first icon Backtab goes back to the last launcher; a second Backtab lands
            // on the settings launcher, which Enter then opens.
            t.key(Qt::Key_Backtab);
            QVERIFY(E(shell.window<Dock>()).系统文件按钮.widget()->hasFocus());
            t.key(Qt::Key_Backtab);
            t.key(Qt::Key_Return); // the settings launcher
            QVERIFY(shell.window<SettingsWindow>().isVisible());
        } else if (what.contains(QLatin1String("Menu key"))) {
            // The Menu key opens the context menu with its first item focused, and Enter on that
            // item shows the wallpaper message.
            t.key(Qt::Key_Menu);
            QVERIFY(shell.window<ContextMenu>().isVisible());
            QVERIFY(E(shell.window<ContextMenu>()).Label1.widget()->hasFocus());
            t.key(Qt::Key_Return);
            QCOMPARE(t.messageText(), QStringLiteral("This is a system image"));
        } else if (what.startsWith(QLatin1String("desktop: Esc"))) {
            t.key(Qt::Key_Escape);
            QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        } else if (what.startsWith(QLatin1String("context menu"))) {
            // Opened with the mouse here; Esc must close it without raising the exit question.
            t.click(shell.window<Desktop>().self(), Qt::RightButton, {9000, 6000});
            QVERIFY(shell.window<ContextMenu>().isVisible());
            t.key(Qt::Key_Escape);
            QVERIFY(!shell.window<ContextMenu>().isVisible());
            QVERIFY(!shell.message().isLoaded());
        } else if (what.startsWith(QLatin1String("menu bar"))) {
            // Opened by a click like in initTestCase; Esc must unload the panel, not merely hide
            // it, and ask nothing.
            t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
            t.advance(20 * kFrame);
            QVERIFY(shell.window<MenuBar>().isVisible());
            t.key(Qt::Key_Escape);
            QVERIFY(!shell.window<MenuBar>().isLoaded());
            QVERIFY(!shell.message().isLoaded());
        } else if (what.startsWith(QLatin1String("dialog"))) {
            // Esc on the desktop asks to leave; settleMessage waits until the question is shown.
            t.key(Qt::Key_Escape);
            t.settleMessage();
            if (what.contains(QLatin1String("confirms"))) {
                t.key(Qt::Key_Return);
                // Enter on the focused confirm ends the session.
                QVERIFY(t.screen().hasEnded());
                return;
            }
            // Opened by a key, the question has the keys on its confirm,
            // which Enter presses; Tab goes on to cancel.
            QVERIFY(E(shell.message()).确认按钮.widget()->hasFocus());
            t.key(Qt::Key_Tab);
            QVERIFY(E(shell.message()).取消按钮.widget()->hasFocus());
            t.key(Qt::Key_Return);
            // Cancel closes the question, the session goes on, and the keys return to the
            // desktop's first icon.
            QVERIFY(!shell.message().isLoaded());
            QVERIFY(!t.screen().hasEnded());
            QCOMPARE(t.screen().activeForm(), &shell.window<Desktop>());
            QVERIFY(first->hasFocus());
        } else if (what.startsWith(QLatin1String("settings"))) {
            t.click(E(shell.window<Dock>()).系统设置按钮, Qt::LeftButton, {480, 480});
            t.advance(17 * kFrame);
            SettingsElements &c = C(shell.window<SettingsWindow>());
            t.click(c.Label(2), Qt::LeftButton, {200, 150});
            // Focus is set with a tab reason, as if reached by the keyboard; the shipped
            // Update.ini holds 1, so the first Space writes 0 and the second writes 1 again, each
            // with a CRLF ending.
            c.AutoupdateButton.widget()->setFocus(Qt::TabFocusReason);
            t.key(Qt::Key_Space);
            QCOMPARE(t.readFile(QStringLiteral("配置文件/Update.ini")), QByteArray("0\r\n"));
            t.key(Qt::Key_Space);
            QCOMPARE(t.readFile(QStringLiteral("配置文件/Update.ini")), QByteArray("1\r\n"));
        } else if (what.startsWith(QLatin1String("my files"))) {
            t.click(E(shell.window<Dock>()).系统文件按钮, Qt::LeftButton, {480, 480});
            t.advance(17 * kFrame);
            // The list is given the keys directly so that Enter goes to the selected entry.
            QListWidget *list = C(shell.window<MyFilesWindow>()).List1.list();
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentRow(0); // 城市夜景.jpg
            t.key(Qt::Key_Return);
            QVERIFY(shell.window<ImageViewer>().isVisible());
        }
    }

    // Wherever the keys are, the ring shows round them, whole on the
    // screen and over every window: one row per kind of control.
    void everyFocusShowsItsRing_data()
    {
        // Each row name is also the where value; everyFocusShowsItsRing picks its setup from its
        // prefix.
        QTest::addColumn<QString>("where");
        for (const char *where :
             {"my files' entry, moved by the arrows", "a settings tab after Enter",
              "the day sidebar after Enter on 选择日期", "a title-bar button",
              "the bar's menu button", "the browser's tab", "the video player's slider"})
            QTest::newRow(where) << QString::fromUtf8(where);
    }
    void everyFocusShowsItsRing()
    {
        QFETCH(QString, where);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        t.key(Qt::Key_Tab); // the keyboard in use
        QRect target;
        if (where.startsWith(QLatin1String("my files"))) {
            MyFilesWindow &files = shell.window<MyFilesWindow>();
            files.show();
            t.advance(17 * kFrame);
            QListWidget *list = C(files).List1.list();
            list->setFocus(Qt::TabFocusReason);
            // Two Rights move the current entry away from the first; currentRow > 0 checks that
            // they did.
            t.key(Qt::Key_Right);
            t.key(Qt::Key_Right);
            const QRect item = list->visualItemRect(list->currentItem());
            QVERIFY(list->currentRow() > 0);
            // The item's rectangle is in viewport coordinates, so it is mapped through the
            // viewport onto the screen.
            target = QRect(list->viewport()->mapTo(&t.screen(), item.topLeft()), item.size());
        } else if (where.startsWith(QLatin1String("a settings tab"))) {
            shell.window<SettingsWindow>().show();
            t.advance(17 * kFrame);
            host::Label &tab = C(shell.window<SettingsWindow>()).Label(2);
            tab.widget()->setFocus(Qt::TabFocusReason);
            // Enter on the third tab opens its page, shown by the set-password button becoming
            // visible.
            t.key(Qt::Key_Return);
            QVERIFY(C(shell.window<SettingsWindow>()).密码设定按钮.isVisible());
            target = QRect(tab.widget()->mapTo(&t.screen(), QPoint()), tab.widget()->size());
        } else if (where.startsWith(QLatin1String("the day sidebar"))) {
            AnimeAssistant &anime = shell.window<AnimeAssistant>();
            anime.show();
            t.advance(17 * kFrame);
            C(anime).Command2.widget()->setFocus(Qt::TabFocusReason);
            t.key(Qt::Key_Return);
            // The 400 ms let the sidebar open and take the keys; the focused widget must belong to
            // the sidebar.
            t.advance(8 * 50);
            QWidget *focus = QApplication::focusWidget();
            QCOMPARE(t.screen().formOf(focus), &shell.window<Sidebar>());
            target = QRect(focus->mapTo(&t.screen(), QPoint()), focus->size());
        } else if (where.startsWith(QLatin1String("a title-bar button"))) {
            SettingsWindow &settings = shell.window<SettingsWindow>();
            settings.show();
            t.advance(17 * kFrame);
            // The close button now sits at the screen's top edge, so a ring drawn outside it would
            // leave the screen.
            settings.move(3000, 0); // at the screen's top edge
            QWidget *close = settings.closeButton().widget();
            close->setFocus(Qt::TabFocusReason);
            target = QRect(close->mapTo(&t.screen(), QPoint()), close->size());
        } else if (where.startsWith(QLatin1String("the bar's menu button"))) {
            QWidget *menu = E(shell.window<StatusBar>()).Menu.widget();
            menu->setFocus(Qt::TabFocusReason);
            target = QRect(menu->mapTo(&t.screen(), QPoint()), menu->size());
        } else if (where.startsWith(QLatin1String("the browser's tab"))) {
            Browser *browser = shell.browser();
            QVERIFY(browser);
            browser->window().show();
            t.advance(17 * kFrame);
            // The tab bar is found by type inside the browser window's surface; the ring must
            // surround its current tab, not the whole bar.
            auto *tabs = browser->window().surface()->findChild<QTabBar *>();
            QVERIFY(tabs);
            tabs->setFocus(Qt::TabFocusReason);
            const QRect tab = tabs->tabRect(tabs->currentIndex());
            target = QRect(tabs->mapTo(&t.screen(), tab.topLeft()), tab.size());
        } else {
            VideoPlayer &v = shell.window<VideoPlayer>();
            v.show();
            t.advance(17 * kFrame);
            // The slider is the first QSlider inside the media view.
            auto *slider = C(v).MediaPlayer.widget()->findChild<QSlider *>();
            slider->setFocus(Qt::TabFocusReason);
            target = QRect(slider->mapTo(&t.screen(), QPoint()), slider->size());
        }
        // Delivers posted events so that the ring has followed the new focus before it is looked
        // up.
        QCoreApplication::sendPostedEvents();
        // The ring: the screen's topmost child that lets clicks through.
        QWidget *ring = nullptr;
        // A later child in the screen's children list is stacked above an earlier one, so the last
        // match is the topmost; pelorix-role marks the shell's own widgets, which are passed over.
        for (QObject *o : t.screen().children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->testAttribute(Qt::WA_TransparentForMouseEvents) && !w->isWindow()
                && !w->property("pelorix-role").isValid())
                ring = w;
        }
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        // Whole inside its window and on the screen, round what shows of
        // the control.
        const QRect window = t.screen().formOf(QApplication::focusWidget())->surface()->geometry();
        // The ring must lie whole both on the screen and inside the window that has the keys.
        QVERIFY(t.screen().rect().contains(ring->geometry()));
        QVERIFY(window.contains(ring->geometry()));
        // The control is cut to what shows inside its window and on the screen; the ring only has
        // to surround that part.
        target &= window & t.screen().rect();
        QVERIFY2(ring->geometry().contains(target),
                 qPrintable(QStringLiteral("ring %1,%2 %3x%4 round %5,%6 %7x%8")
                                    .arg(ring->x())
                                    .arg(ring->y())
                                    .arg(ring->width())
                                    .arg(ring->height())
                                    .arg(target.x())
                                    .arg(target.y())
                                    .arg(target.width())
                                    .arg(target.height())));
        // Caps the ring at less than 20 pixels wider than the visible part of the control, so it
        // cannot simply cover the whole window.
        QVERIFY(ring->geometry().width() < target.width() + 20);
        // Over every window: nothing shown is stacked above it.
        const QObjectList children = t.screen().children();
        // Every child after the ring is stacked above it, and each one must be hidden or not
        // overlap the ring.
        for (qsizetype i = children.indexOf(ring) + 1; i < children.size(); ++i) {
            auto *w = qobject_cast<QWidget *>(children[i]);
            QVERIFY(!w || !w->isVisible() || !w->geometry().intersects(ring->geometry()));
        }
    }

    // A question shows which button Enter presses: the ring round its
    // confirm whenever it has the keys, opened by the mouse too, and
    // inside the dialog.
    void theQuestionShowsItsDefault_data()
    {
        // false opens the question from the menu bar's shutdown button with the mouse; true opens
        // it with Esc.
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("opened by the menu bar's button") << false;
        QTest::newRow("opened by Esc") << true;
    }
    void theQuestionShowsItsDefault()
    {
        QFETCH(bool, byKeys);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        if (byKeys) {
            t.key(Qt::Key_Escape);
        } else {
            t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
            t.advance(20 * kFrame);
            t.click(E(shell.window<MenuBar>()).Shutdown, Qt::LeftButton, {240, 240});
        }
        t.settleMessage();
        MessageWindow &msg = shell.message();
        QCOMPARE(t.screen().activeForm(), &msg);
        QWidget *confirm = E(msg).确认按钮.widget();
        // Returns the first visible widget that lets clicks through and has no pelorix-role, or an
        // empty QRect, whose isNull is true, when there is none.
        const auto ring = [&] {
            for (QObject *o : t.screen().children()) {
                auto *w = qobject_cast<QWidget *>(o);
                if (w && w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->isVisible()
                    && !w->property("pelorix-role").isValid())
                    return w->geometry();
            }
            return QRect();
        };
        const QRect button(confirm->mapTo(&t.screen(), QPoint()), confirm->size());
        const QRect dialog = msg.surface()->geometry();
        // The ring must surround the part of the confirm button inside the dialog and must itself
        // stay within the dialog.
        QVERIFY(ring().contains(button & dialog));
        QVERIFY(dialog.contains(ring()));
        // A click elsewhere takes the keys, and the mark goes.
        t.click(shell.window<Desktop>().self(), Qt::LeftButton, {6000, 4000});
        QCOMPARE(t.screen().activeForm(), &shell.window<Desktop>());
        QVERIFY(ring().isNull());
    }

    // Esc closes the bar's menu opened by the keyboard, and the keys go
    // back to the menu button: the next Tab goes on from there.
    void escFromTheBarsMenuGivesTheKeysBack()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        QWidget *menuButton = E(shell.window<StatusBar>()).Menu.widget();
        // Tabs at most ten times until the menu button has the keys; the QVERIFY after the loop
        // fails if it never gets them.
        for (int i = 0; i < 10 && !menuButton->hasFocus(); ++i)
            t.key(Qt::Key_Tab);
        QVERIFY(menuButton->hasFocus());
        t.key(Qt::Key_Return);
        t.advance(20 * kFrame);
        QVERIFY(shell.window<MenuBar>().isVisible());
        // Keeps tabbing, at most ten times, until the keys are inside the opened panel.
        for (int i = 0;
             i < 10 && t.screen().formOf(QApplication::focusWidget()) != &shell.window<MenuBar>();
             ++i)
            t.key(Qt::Key_Tab);
        QCOMPARE(t.screen().formOf(QApplication::focusWidget()), &shell.window<MenuBar>());
        t.key(Qt::Key_Escape);
        QVERIFY(!shell.window<MenuBar>().isVisible());
        QCOMPARE(QApplication::focusWidget(), menuButton);
        // Once the keys are back on the menu button, the next Tab reaches the dock's first
        // launcher, the same order that keys checks.
        t.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), E(shell.window<Dock>()).视频播放器按钮.widget());
    }

    // When the window with the keys goes, the window on top of those
    // beneath gets them, not the lowest.
    void keysGoToTheWindowOnTopBeneath_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("my files minimised") << true;
        QTest::newRow("my files closed") << false;
    }
    void keysGoToTheWindowOnTopBeneath()
    {
        QFETCH(bool, minimised);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        // Shown in this order, so My Files ends on top with the keys and Settings lies just
        // beneath it, above Weather.
        for (host::Form *w : std::initializer_list<host::Form *>{&shell.window<WeatherWindow>(),
                                                                 &shell.window<SettingsWindow>(),
                                                                 &shell.window<MyFilesWindow>()}) {
            w->show();
            t.advance(17 * kFrame);
        }
        MyFilesWindow &files = shell.window<MyFilesWindow>();
        QCOMPARE(t.screen().activeForm(), &files);
        // Minimising and closing must both hand the keys to Settings, not to Weather, the lowest
        // window.
        t.click(minimised ? files.minimizeButton() : files.closeButton(), Qt::LeftButton,
                {240, 240});
        t.advance(20 * kFrame);
        QVERIFY(!files.isVisible());
        QCOMPARE(t.screen().activeForm(), &shell.window<SettingsWindow>());
        // A Tab after that stays inside Settings, showing it really holds the keys.
        t.key(Qt::Key_Tab);
        QCOMPARE(t.screen().formOf(QApplication::focusWidget()), &shell.window<SettingsWindow>());
    }

    // Tab goes through the video player's controls from left to right:
    // the play button, the file link beside it, the position, the volume.
    void videoControlsInTheirRowsOrder()
    {
        // No boot: the video player is shown directly and its controls are focused by hand.
        TestShell t;
        Shell &shell = t.build();
        VideoPlayer &v = shell.window<VideoPlayer>();
        v.show();
        t.advance(17 * kFrame);
        // The play button is taken as the first QToolButton inside the media view.
        QWidget *play = C(v).MediaPlayer.widget()->findChild<QToolButton *>();
        QVERIFY(play);
        play->setFocus(Qt::TabFocusReason);
        QList<int> lefts;
        // Records the left edge, in screen coordinates, of each of the four controls that focus
        // passes in turn, then moves on with Tab.
        for (int i = 0; i < 4; ++i) {
            QWidget *focus = QApplication::focusWidget();
            lefts << focus->mapTo(&t.screen(), QPoint(0, 0)).x();
            t.key(Qt::Key_Tab);
        }
        QList<int> sorted = lefts;
        std::sort(sorted.begin(), sorted.end());
        // Equal to its sorted copy means each control starts no further left than the one before
        // it.
        QCOMPARE(lefts, sorted);
    }

    // Space plays and pauses the video; the arrows seek.
    void videoKeys()
    {
        TestShell t({false, true});
        Shell &shell = t.build();
        VideoPlayer &v = shell.window<VideoPlayer>();
        v.setUrl(t.path(QStringLiteral("User/示例视频.mkv")));
        v.show();
        host::MediaView &media = C(v).MediaPlayer;
        // Waits up to 20 s for playback of a video longer than four seconds, so that seeking has
        // room both ways.
        QVERIFY(waitUntil([&] { return media.isPlaying() && media.duration() > 4000; }, 20000));
        t.key(Qt::Key_Space);
        QVERIFY(waitUntil([&] { return !media.isPlaying(); }, 5000));
        // Right must carry the position past one second beyond the pause point, and Left must
        // bring it back below that mark.
        const qint64 at = media.position();
        t.key(Qt::Key_Right);
        QVERIFY(waitUntil([&] { return media.position() > at + 1000; }, 5000));
        t.key(Qt::Key_Left);
        QVERIFY(waitUntil([&] { return media.position() < at + 1000; }, 5000));
        t.key(Qt::Key_Space);
        QVERIFY(waitUntil([&] { return media.isPlaying(); }, 5000));
    }

    // The input method writes Chinese into the address field, its preedit
    // standing in the box meanwhile; the password boxes never start one.
    void inputMethod()
    {
        TestShell t;
        Shell &shell = t.build();
        Browser *browser = shell.browser();
        QVERIFY(browser);
        browser->window().show();
        t.advance(17 * kFrame);
        QLineEdit *address = nullptr;
        // The address field is found by its accessible name among the browser window's line edits.
        for (QLineEdit *edit : browser->window().surface()->findChildren<QLineEdit *>())
            if (edit->accessibleName() == QStringLiteral("地址栏"))
                address = edit;
        QVERIFY(address);
        address->setFocus();
        address->clear();
        QVERIFY(address->testAttribute(Qt::WA_InputMethodEnabled));
        // Asks as an input method does whether it may compose in this field.
        QInputMethodQueryEvent enabled(Qt::ImEnabled);
        QApplication::sendEvent(address, &enabled);
        QVERIFY(enabled.value(Qt::ImEnabled).toBool());
        // A preedit with no attributes stands in the box without becoming its text, and the
        // surrounding text reported stays empty.
        QInputMethodEvent preedit(QStringLiteral("zhong'wen"), {});
        QApplication::sendEvent(address, &preedit);
        QVERIFY(address->text().isEmpty()); // shown as preedit, not yet typed
        QCOMPARE(address->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
        // Committing the string replaces the preedit with the real text.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中文"));
        QApplication::sendEvent(address, &commit);
        QCOMPARE(address->text(), QStringLiteral("中文"));

        // The login box and the new-password box: no input method.
        QLineEdit *boxes[] = {E(shell.window<Desktop>()).密码.edit(),
                              C(shell.window<SettingsWindow>()).密码设定.edit()};
        for (QLineEdit *box : boxes) {
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QApplication::sendEvent(box, &query);
            QVERIFY(!query.value(Qt::ImEnabled).toBool());
        }
    }
};

PELORIX_TEST_MAIN(TestAccess)
#include "tst_access.moc"
