// From the lock cover to a working desktop, driven through real mouse and
// key events on the manual clock: roll-up, icons, password, menu bar, dock,
// context menu and Esc.
#include "core/browser.h"
#include "core/chrome.h"
#include "apps/store/appstorewindow.h"
#include "bars/dock.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"
#include "apps/settings/settingswindow.h"
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "core/chrome.h"
#include "core/configstore.h"
#include "core/messagewindow.h"
#include "desktop/passwordmodule.h"
#include "core/systemcommands.h"
#include "core/systemwindow.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"

#include "apps/anime/animeassistant.h"
#include "host/displayquery.h"
#include "host/displayscale.h"

#include "testmain.h"
#include "testshell.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using Site = SampleSites::Site;
using Mode = SampleSites::Mode;

// Each slot builds a TestShell, boots it to the desktop and drives it with mouse and key events on
// the manual clock. Geometry is in fifteenths of a logical pixel (a 1920 × 1080 screen is 28800 ×
// 16200); kFrame is one 16 ms step, the clock's shortest interval.
class TestDesktop final : public QObject
{
    Q_OBJECT
    static constexpr int kFrame = 16;

    // Menu bar, lock, and the cover rolled up again.
    static void lockFromTheMenuBarAndRollUp(TestShell &t)
    {
        t.lockFromTheMenuBar();
        t.rollUp();
    }
    // The keys go straight to the password QLineEdit after it takes the focus, so no click on the
    // box is needed first.
    static void type(TestShell &t, const QString &text)
    {
        QLineEdit *edit = E(t.shell().window<Desktop>()).密码.edit();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void coverRollsUpIntoTheBar()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.advance(1000);
        StatusBar &bar = shell.window<StatusBar>();
        StatusBarElements &e = E(bar);
        // Before the roll-up the status bar is the full-screen cover, 16200 high, with the clock
        // in a 72-point font.
        QCOMPARE(bar.height(), 16200.0);
        QCOMPARE(bar.top(), 16200 / 3000.0);
        QCOMPARE(e.时间.font().pointSizeF(), 72.0);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d$"))
                        .match(e.时间.caption())
                        .hasMatch());
        QCOMPARE(e.日期.caption(), SystemWindow::dateText(QDate::currentDate()));
        QVERIFY(!shell.window<Dock>().isVisible());

        // Only a left click starts Timer1; a right click at the same point leaves the cover as it
        // is.
        t.click(bar.self(), Qt::RightButton, {15000, 12000});
        QVERIFY(!e.Timer1.enabled());
        t.click(bar.self(), Qt::LeftButton, {15000, 12000});
        QVERIFY(e.Timer1.enabled());
        QVERIFY(!e.时间.isVisible());
        QList<double> heights;
        QList<int> alphas;
        // Sixteen 25 ms steps: the height falls by 1000 each step, from 15200 to 200 (15 steps of
        // 1000), and the opacity by 5 each step, from 250 to 175.
        for (int i = 0; i < 16; ++i) {
            t.advance(25);
            heights << bar.height();
            alphas << bar.opacity();
        }
        QCOMPARE(heights.first(), 15200.0);
        QCOMPARE(heights.last(), 200.0);
        QCOMPARE(alphas.first(), 250);
        QCOMPARE(alphas.last(), 175);
        QVERIFY(e.Timer1.enabled());
        // The next step stops Timer1 and settles the bar at 400 high with opacity 220 and no
        // picture, with the date at the left, the time right after it and the menu button 600
        // units from the right edge.
        t.advance(25);
        QVERIFY(!e.Timer1.enabled());
        QCOMPARE(bar.height(), 400.0);
        QCOMPARE(bar.opacity(), 220);
        QVERIFY(bar.self().picture().isNull());
        QCOMPARE(e.日期.geometry().topLeft(), QPointF(200, 0));
        QCOMPARE(e.时间.left(), e.日期.width());
        QCOMPARE(e.时间.font().pointSizeF(), 15.0);
        QCOMPARE(e.Menu.left(), 28800.0 - 600);
        QVERIFY(e.Menu.isVisible());
        QVERIFY(shell.window<Dock>().isVisible());
        DesktopElements &d = E(shell.window<Desktop>());
        QVERIFY(d.Bilibili.isVisible() && d.OSstore.isVisible() && d.Weather.isVisible());
        QVERIFY(!d.密码.isVisible());
        // Automatic updating is on in the shipped Update.ini.
        QVERIFY(E(shell.system()).Updateservice.enabled());
        // A click on the settled bar does nothing.
        t.click(bar.self(), Qt::LeftButton, {9000, 200});
        // A click on the settled bar does not start the roll-up again.
        QVERIFY(!e.Timer1.enabled());
        QCOMPARE(bar.height(), 400.0);
    }

    // The display asked before Qt starts is the one Qt then picks: the
    // wrong one would cost a second start, or a factor for the wrong screen.
    void platformChoice_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nothing set")
                << QByteArray() << QByteArray() << QByteArray() << QByteArray("xcb");
        QTest::newRow("X11 session")
                << QByteArray() << QByteArray("x11") << QByteArray("KDE") << QByteArray("xcb");
        QTest::newRow("Plasma on Wayland") << QByteArray() << QByteArray("wayland")
                                           << QByteArray("KDE") << QByteArray("wayland");
        // Only the session and the desktop name choose Wayland; a Wayland session whose desktop
        // name contains GNOME stays on xcb.
        QTest::newRow("GNOME on Wayland stays on XWayland")
                << QByteArray() << QByteArray("wayland") << QByteArray("ubuntu:GNOME")
                << QByteArray("xcb");
        // A chosen QT_QPA_PLATFORM wins over the session: only its first entry before ';' counts,
        // and plugin options after ':' are dropped.
        QTest::newRow("chosen Wayland with fallback")
                << QByteArray("wayland;xcb") << QByteArray("x11") << QByteArray()
                << QByteArray("wayland");
        QTest::newRow("chosen X on a Wayland session") << QByteArray("xcb") << QByteArray("wayland")
                                                       << QByteArray("KDE") << QByteArray("xcb");
        QTest::newRow("plugin options") << QByteArray("wayland:option") << QByteArray()
                                        << QByteArray() << QByteArray("wayland");
    }
    void platformChoice()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, expected);
        // The four variables that decide the platform are saved, set (an empty value means unset)
        // and restored before the comparison, so a failing row leaves the environment as it was.
        // XDG_SESSION_DESKTOP is always unset for the call.
        const char *names[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                               "XDG_SESSION_DESKTOP"};
        const QByteArray values[] = {platform, session, desktop, {}};
        QByteArray saved[4];
        bool wasSet[4];
        for (int i = 0; i < 4; ++i) {
            wasSet[i] = qEnvironmentVariableIsSet(names[i]);
            saved[i] = qgetenv(names[i]);
            if (values[i].isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], values[i]);
        }
        // Restoring each variable as set or unset, rather than as empty, keeps unset variables
        // unset.
        const QByteArray chosen = host::platformAboutToStart();
        for (int i = 0; i < 4; ++i) {
            if (wasSet[i])
                qputenv(names[i], saved[i]);
            else
                qunsetenv(names[i]);
        }
        QCOMPARE(chosen, expected);
    }

    // The screens people run, as the shell lays them out (a 3840 x 2160
    // screen draws at twice the pixel ratio, so it lays out as 1920 x 1080).
    // A 3840 x 2160 X screen whose resources say Xft.dpi: Qt draws at that
    // density, and the shell's factor makes up the rest, so the display
    // scale is 2 whatever the density.
    void xftDpiOnALargeXScreen_data()
    {
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<double>("density");
        QTest::newRow("Xft.dpi: 192") << QByteArray("Xft.dpi:\t192\n") << 2.0;
        QTest::newRow("Xft.dpi: 144, among other resources")
                << QByteArray("Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n") << 1.5;
        QTest::newRow("no Xft.dpi") << QByteArray("Xcursor.size:\t24\n") << 1.0;
    }
    void xftDpiOnALargeXScreen()
    {
        QFETCH(QByteArray, resources);
        QFETCH(double, density);
        // A display number drawn from 600 to 899 makes a clash with an X server already running
        // less likely.
        const QByteArray display
                = ":" + QByteArray::number(600 + QRandomGenerator::global()->bounded(300));
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"),
                   {QString::fromLatin1(display), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("3840x2160x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
        QVERIFY(xvfb.waitForStarted());
        // The guard kills Xvfb on every exit from the slot, including a failed QVERIFY.
        const auto stop = qScopeGuard([&xvfb] {
            xvfb.kill();
            xvfb.waitForFinished();
        });
        xcb_connection_t *connection = nullptr;
        // xcb_connect is retried until Xvfb accepts, for up to 10 s, with each failed connection
        // disconnected before the next try.
        QVERIFY(waitUntil(
                [&] {
                    if (connection)
                        xcb_disconnect(connection);
                    connection = xcb_connect(display.constData(), nullptr);
                    return !xcb_connection_has_error(connection);
                },
                10000));
        xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // The resources go into RESOURCE_MANAGER on the root window as 8-bit string data, where
        // the display query reads Xft.dpi.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root->root,
                            XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                            uint32_t(resources.size()), resources.constData());
        // A round trip: the property is set before anyone asks for it.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Both queries read DISPLAY and QT_QPA_PLATFORM, so those point at the new server only for
        // these two calls.
        const std::optional<host::DisplayFacts> facts = host::askX11Display();
        QSize pixels;
        const std::optional<double> factor = host::displayScaleBeforeStart(&pixels);
        qputenv("DISPLAY", oldDisplay);
        qputenv("QT_QPA_PLATFORM", oldPlatform);
        xcb_disconnect(connection);
        QVERIFY(facts && factor);
        QCOMPARE(pixels, QSize(3840, 2160));
        QCOMPARE(facts->density, density);
        // Density times factor is always 2 here: with Xft.dpi 144 the density is 1.5 and the
        // factor must be 4/3.
        QCOMPARE(facts->density * *factor, 2.0);
    }

    void screenSizes_data()
    {
        QTest::addColumn<QSize>("device");
        QTest::addColumn<double>("scale");
        QTest::newRow("1366 x 768") << QSize(1366, 768) << 1.0;
        QTest::newRow("1600 x 900") << QSize(1600, 900) << 1.0;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1.0;
        QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 1.0;
        QTest::newRow("2880 x 1620") << QSize(2880, 1620) << 1.5;
        QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 2.0;
        QTest::newRow("3440 x 1440 ultrawide") << QSize(3440, 1440) << 1.0;
    }
    void screenSizes()
    {
        QFETCH(QSize, device);
        QFETCH(double, scale);
        // Only the larger screens are scaled: 2880 × 1620 by 1.5 and 3840 × 2160 by 2, while 2560
        // × 1440 and the 1440-high ultrawide stay at 1.
        QCOMPARE(host::displayScale(device), scale);
        // A screen that already draws at 2 for its density needs no more.
        QCOMPARE(host::displayScale(device, 2.0), 1.0);
        // The logical size the shell lays out: 3840 × 2160 / 2 and 2880 × 1620 / 1.5 both give
        // 1920 × 1080.
        const QSize logical = (QSizeF(device) / scale).toSize();
        TestShell::Options o;
        o.screenSize = logical;
        TestShell t(o);
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.advance(1000);
        const QRectF screen(0, 0, logical.width() * 15.0, logical.height() * 15.0);
        const auto centred = [&](const QRectF &r) {
            // Centred means the horizontal centres differ by at most 30 units, two logical pixels.
            return std::abs(r.center().x() - screen.center().x()) <= 30;
        };
        // The cover: clock above the date, both whole and centred.
        StatusBarElements &cover = E(shell.window<StatusBar>());
        const QRectF clock = cover.时间.geometry();
        // The date's width is its text width, so it is the visible text that must stay inside the
        // screen and clear of the clock.
        const QRectF date(cover.日期.left(), cover.日期.top(), cover.日期.textWidth(),
                          cover.日期.height());
        QVERIFY(!clock.intersects(date));
        QVERIFY(screen.contains(clock) && screen.contains(date));
        QVERIFY(centred(clock) && centred(date));
        // The lock wallpaper covers every corner of the cover.
        const auto coversCorners = [&](host::Form &form, const QColor &back) {
            const QImage shot = t.screen().grab().toImage();
            const QSize px = shot.size();
            for (const QPoint corner :
                 {QPoint(0, px.height() - 1), QPoint(px.width() - 1, px.height() - 1),
                  QPoint(px.width() - 1, px.height() / 2)}) {
                const QColor c = shot.pixelColor(corner);
                if (c == back || c == QColor(Qt::black))
                    return false;
            }
            return form.isVisible();
        };
        QVERIFY(coversCorners(shell.window<StatusBar>(), QColor(240, 240, 240)));
        t.rollUp();
        QVERIFY(coversCorners(shell.window<Desktop>(), Qt::black));
        // The dock wholly on the screen, centred, below the icons.
        const QRectF dock = shell.window<Dock>().geometry();
        QVERIFY2(screen.contains(dock), qPrintable(QStringLiteral("%1").arg(dock.bottom())));
        QVERIFY(centred(dock));
        // The Bilibili and Weather icons sit wholly above the dock.
        for (host::PictureBox *icon :
             {&E(shell.window<Desktop>()).Bilibili, &E(shell.window<Desktop>()).Weather})
            QVERIFY(icon->geometry().bottom() <= dock.top());
        // The login panel centred like the design and inside the screen.
        shell.window<PasswordModule>().KeyLock = 1;
        shell.window<PasswordModule>().ApplyLock();
        DesktopElements &d = E(shell.window<Desktop>());
        const QRectF panel = d.密码.geometry().united(d.登陆键.geometry());
        QVERIFY(screen.contains(panel));
        // The panel's centre sits 240 units (16 logical pixels) right of the screen's centre at
        // every size.
        QCOMPARE(panel.center().x() - screen.center().x(), 14640.0 - 14400.0);
        QVERIFY(panel.top() > 400 && panel.bottom() < dock.top());
        // The settings window names the screen's pixels (the ratio is 1 here).
        QCOMPARE(shell.system().screensize(),
                 QStringLiteral("%1*%2").arg(logical.width()).arg(logical.height()));
    }

    void oddScreenHeightNeverGoesNegative()
    {
        // 1050 × 15 = 15750 is not a multiple of the 1000-unit step, so after 750 the next step
        // would go below zero; the height must clamp at 0.
        TestShell t({true, true, QSize(1680, 1050)});
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        StatusBar &bar = shell.window<StatusBar>();
        t.click(bar.self(), Qt::LeftButton, {15000, 12000});
        double lowest = 1e9;
        // The loop stops when Timer1 does, or after 40 steps at most.
        for (int i = 0; i < 40 && E(bar).Timer1.enabled(); ++i) {
            t.advance(25);
            lowest = std::min(lowest, bar.height());
        }
        QCOMPARE(lowest, 0.0);
        QCOMPARE(bar.height(), 400.0);
        // The dock sits 1425 units above the bottom (14325) and is centred on its width of 7695:
        // 12600 - 3847.5 = 8752.5.
        QCOMPARE(shell.window<Dock>().top(), 1050 * 15 - 1425.0); // not cut off at the bottom
        QCOMPARE(shell.window<Dock>().left(), 1680 * 15 / 2 - 7695 / 2.0);
    }

    void iconDragPersistsAcrossARestart()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        host::PictureBox &icon = E(shell.window<Desktop>()).Weather;
        // A left press inside the icon starts a drag; the icon starts at (1320, 6720), so a move
        // of (600, 300) relative to it puts it at (1920, 7020).
        t.press(icon, Qt::LeftButton, {540, 540});
        QVERIFY(shell.drag.Dragging);
        t.moveTo(icon, {1140, 840});
        QCOMPARE(icon.geometry().topLeft(), QPointF(1920, 7020));
        t.moveTo(icon, {840, 540}); // the grabbed point stays under the pointer
        QCOMPARE(icon.geometry().topLeft(), QPointF(2220, 7020));
        // Release ends the drag and writes the new place in the icon's file.
        t.release(icon, Qt::LeftButton, {540, 540});
        QVERIFY(!shell.drag.Dragging);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Application/OSweather.ini")),
                 QByteArray("currX:2220| currY:7020\\\r\n"));

        // A right press starts no drag, but its button up rewrites the file.
        host::PictureBox &store = E(shell.window<Desktop>()).OSstore;
        // The junk proves the file is written again, since a right press starts no drag and moves
        // nothing.
        t.writeFile(QStringLiteral("配置文件/Application/OSstore.ini"), "junk");
        t.press(store, Qt::RightButton, {540, 540});
        QVERIFY(!shell.drag.Dragging);
        t.moveTo(store, {900, 900}, Qt::RightButton);
        t.release(store, Qt::RightButton, {900, 900});
        QCOMPARE(store.geometry().topLeft(), QPointF(1320, 4800));
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Application/OSstore.ini")),
                 QByteArray("currX:1320| currY:4800\\\r\n"));
        QVERIFY(!shell.window<ContextMenu>().isVisible());

        // After a restart the desktop reads the stored place back for the icon.
        Shell &again = t.restart();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        QCOMPARE(E(again.window<Desktop>()).Weather.geometry().topLeft(), QPointF(2220, 7020));
    }

    void storedIconPlacesAreBroughtInside_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("fromTop");
        QTest::newRow("under the status bar")
                << QByteArray("currX:1320| currY:-3000\\\r\n") << true;
        QTest::newRow("under the dock") << QByteArray("currX:1320| currY:20000\\\r\n") << false;
        QTest::newRow("right of the screen")
                << QByteArray("currX:99000| currY:4800\\\r\n") << false;
    }
    void storedIconPlacesAreBroughtInside()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, fromTop);
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/Application/OSweather.ini"), line);
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        const QRectF icon = E(shell.window<Desktop>()).Weather.geometry();
        // The area icons must stay in: below the 400-high bar and above the dock's top at 16200 -
        // 1425.
        const QRectF area(0, 400, 28800, 16200 - 1425 - 400);
        QVERIFY2(area.contains(icon),
                 qPrintable(QStringLiteral("%1,%2").arg(icon.left()).arg(icon.top())));
        // A place above the bar is moved down to exactly 400; the other rows only have to end up
        // inside.
        if (fromTop)
            QCOMPARE(icon.top(), 400.0);
    }

    void anIconDraggedUnderTheBarStaysBelowIt()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        host::PictureBox &icon = E(shell.window<Desktop>()).Bilibili;
        t.press(icon, Qt::LeftButton, {300, 300});
        // Dragged up under the bar, the icon stops at 400 and keeps its left at 1320, and the
        // stored file records the corrected place.
        t.moveTo(icon, {300, -3000});
        t.release(icon, Qt::LeftButton, {300, 300});
        QCOMPARE(icon.top(), 400.0);
        QCOMPARE(t.readFile(QStringLiteral("配置文件/Application/Bilibili.ini")),
                 QByteArray("currX:1320| currY:400\\\r\n"));
    }

    void iconDoubleClickOpensItsWindow_data()
    {
        QTest::addColumn<int>("icon");
        QTest::newRow("anime assistant") << 0;
        QTest::newRow("app store") << 1;
        QTest::newRow("weather") << 2;
    }
    void iconDoubleClickOpensItsWindow()
    {
        QFETCH(int, icon);
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        // icons and windows pair by index with the row's icon column.
        host::PictureBox *icons[] = {&d.Bilibili, &d.OSstore, &d.Weather};
        ChromeWindow *windows[] = {&shell.window<AnimeAssistant>(), &shell.window<AppStoreWindow>(),
                                   &shell.window<WeatherWindow>()};
        const QPointF before = icons[icon]->geometry().topLeft();
        // A double click opens the icon's window, and the release that follows does not move the
        // icon.
        t.doubleClick(*icons[icon], {540, 540});
        t.release(*icons[icon], Qt::LeftButton, {540, 540});
        QVERIFY(windows[icon]->isVisible());
        QCOMPARE(icons[icon]->geometry().topLeft(), before);
    }

    // The login box edits like any box, offers no menu, and Enter logs in.
    void passwordBoxKeys()
    {
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4)); // 12345
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        t.click(d.密码, Qt::LeftButton, {300, 200});
        QLineEdit *edit = d.密码.edit();
        // With "923456" typed: Left then Delete removes the 6, Home then Delete removes the 9, "1"
        // goes in at the start, and after Home a "0" in front gives "012345", which the login
        // accepts for the stored 12345.
        QTest::keyClicks(edit, QStringLiteral("923456"));
        for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Delete, Qt::Key_Home, Qt::Key_Delete})
            t.key(k);
        QTest::keyClick(edit, Qt::Key_1);
        t.key(Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_0);
        QCOMPARE(d.密码.text(), QStringLiteral("012345"));
        // A context menu event sent straight to the box opens no popup.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10),
                               edit->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(edit, &menu);
        QVERIFY(!QApplication::activePopupWidget());
        t.key(Qt::Key_Return);
        QVERIFY(!d.密码.isVisible());
        QVERIFY(shell.window<Dock>().isVisible());
    }

    // A key file that is there but cannot be read (here a folder took its
    // place while the system ran) keeps the lock shut and says why; once
    // readable again, its password opens it.
    void unreadableKeyKeepsTheLock()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        QVERIFY(!d.密码.isVisible());
        // The key file is removed and a folder takes its path, so it exists but cannot be read as
        // a file.
        QFile::remove(t.path(QStringLiteral("配置文件/key.ini")));
        QDir().mkpath(t.path(QStringLiteral("配置文件/key.ini")));
        lockFromTheMenuBarAndRollUp(t);
        QVERIFY(d.密码.isVisible());
        QCOMPARE(t.messageText(), QStringLiteral("无法读取密码文件，请检查文件权限。"));
        shell.message().unload();
        // Even with a password typed, the login is refused with the same message while the key
        // stays unreadable.
        type(t, QStringLiteral("123"));
        t.click(d.登陆键);
        QVERIFY(d.密码.isVisible());
        QCOMPARE(t.messageText(), QStringLiteral("无法读取密码文件，请检查文件权限。"));
        shell.message().unload();
        // With the folder gone and the file back, the next login reads the key again and opens.
        QDir(t.path(QStringLiteral("配置文件/key.ini"))).removeRecursively();
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4)); // 12345
        type(t, QStringLiteral("012345"));
        t.click(d.登陆键);
        QVERIFY(!d.密码.isVisible());
    }

    void passwordGate()
    {
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4)); // 12345
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        QVERIFY(d.密码.isVisible());
        QVERIFY(d.登陆键.isVisible());
        QVERIFY(!d.Weather.isVisible());
        QVERIFY(!shell.window<Dock>().isVisible());

        // An empty box gets "请输入密码!" and nothing else happens.
        t.click(d.登陆键);
        QCOMPARE(t.messageText(), QStringLiteral("请输入密码!"));
        // Letters and blanks are dropped as typed, so only the digits remain.
        type(t, QStringLiteral("9a9 999"));
        QCOMPARE(d.密码.text(), QStringLiteral("99999"));
        // A right click on the login button does not check the password; the message is still the
        // earlier one, and only the left click that follows reports the wrong password.
        t.click(d.登陆键, Qt::RightButton);
        QCOMPARE(t.messageText(), QStringLiteral("请输入密码!"));
        t.click(d.登陆键);
        QCOMPARE(t.messageText(), QStringLiteral("密码输入错误,请重试!"));
        // A wrong password clears the box, and the message shows no confirm button.
        QVERIFY(d.密码.text().isEmpty());
        QVERIFY(!E(shell.message()).确认按钮.isVisible());

        // Esc with the focus in the password box still asks to leave.
        t.click(d.密码, Qt::LeftButton, {300, 200});
        QVERIFY(d.密码.edit()->hasFocus());
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        t.settleMessage();
        t.click(E(shell.message()).取消按钮, Qt::LeftButton, {480, 480});
        QVERIFY(!shell.message().isLoaded());

        // The box holds at most six characters, so the 7th is dropped.
        type(t, QStringLiteral("0123456"));
        QCOMPARE(d.密码.text(), QStringLiteral("012345"));
        t.click(d.登陆键);
        QVERIFY(!d.密码.isVisible());
        QVERIFY(d.Weather.isVisible());
        QVERIFY(shell.window<Dock>().isVisible());
        QCOMPARE(shell.window<PasswordModule>().KeyLock, 0);

        // Locking from the menu bar brings the cover back, and the
        // password is asked again after the roll-up.
        t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
        for (int i = 0; i < 20; ++i)
            t.advance(kFrame);
        t.click(E(shell.window<MenuBar>()).Lockscreen, Qt::LeftButton, {240, 240});
        QVERIFY(!shell.window<MenuBar>().isLoaded());
        // Locking unloads the menu and brings back the full-height cover on top; after the roll-up
        // the password is asked again.
        QCOMPARE(shell.window<StatusBar>().height(), 16200.0);
        QVERIFY(shell.window<StatusBar>().isTopmost());
        t.advance(1000);
        t.rollUp();
        QVERIFY(d.密码.isVisible());
        QVERIFY(!d.Weather.isVisible());
        QVERIFY(!shell.window<Dock>().isVisible());
        type(t, QStringLiteral("012345"));
        t.click(d.登陆键);
        QVERIFY(!d.密码.isVisible());
        QVERIFY(d.Weather.isVisible());
    }

    void lockAsksForAPasswordSetInThisRun()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        DesktopElements &d = E(shell.window<Desktop>());
        QVERIFY(!d.密码.isVisible());
        // A password stored while the desktop is open, as the settings do.
        t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x39\x30\x00\x00", 4));
        lockFromTheMenuBarAndRollUp(t);
        QVERIFY(d.密码.isVisible());
        QVERIFY(!shell.window<Dock>().isVisible());
        // Esc works at once, without a click on the desktop first.
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
    }

    void menuBarSlidesInAndShutsDown()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        // A right click on the menu button does not load the menu.
        t.click(E(shell.window<StatusBar>()).Menu, Qt::RightButton, {240, 240});
        QVERIFY(!shell.window<MenuBar>().isLoaded());
        t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
        MenuBar &menu = shell.window<MenuBar>();
        // The menu starts just off the right edge at 28800, 720 wide, from below the bar to the
        // bottom of the screen.
        QCOMPARE(menu.geometry(), QRectF(28800, 400, 720, 16200 - 400));
        QCOMPARE(menu.opacity(), 220);
        QList<qint32> lefts;
        for (int i = 0; i < 15; ++i) {
            t.advance(kFrame);
            lefts << menu.PanelLeft;
        }
        // PanelLeft moves 50 units a frame, from 28750 to 28050 after 15 frames, and the timer
        // then stops.
        QCOMPARE(lefts.first(), 28750);
        QCOMPARE(lefts.last(), 28050);
        QCOMPARE(menu.left(), 28080.0);
        QVERIFY(!E(menu).Timer1.enabled());
        QCOMPARE(E(menu).Shutdown.geometry().topLeft(), QPointF(100, 15200));
        QCOMPARE(E(menu).Lockscreen.geometry().topLeft(), QPointF(85, 14600));

        // Pressing the menu button again slides it in anew.
        t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
        // A second press puts the menu back at the right edge and the slide starts over.
        QCOMPARE(menu.left(), 28800.0);
        for (int i = 0; i < 15; ++i)
            t.advance(kFrame);

        // Right clicks on Shutdown and Lockscreen do nothing.
        t.click(E(menu).Shutdown, Qt::RightButton, {240, 240});
        t.click(E(menu).Lockscreen, Qt::RightButton, {240, 240});
        QVERIFY(!shell.message().isVisible());
        QVERIFY(menu.isVisible());
        t.click(E(menu).Shutdown, Qt::LeftButton, {240, 240});
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        QCOMPARE(E(shell.message()).Label3.alignment(), Qt::AlignHCenter);
        t.settleMessage();
        t.click(E(shell.message()).取消按钮, Qt::LeftButton, {480, 480});
        // Cancel closes the question and keeps the menu; confirm ends the screen with exit code 0.
        QVERIFY(menu.isVisible());
        t.click(E(menu).Shutdown, Qt::LeftButton, {240, 240});
        t.settleMessage();
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(t.screen().hasEnded());
        QCOMPARE(t.screen().exitCode(), 0);
    }

    void dockLaunchesAndKeepsItsPlace()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        Dock &dock = shell.window<Dock>();
        // The dock sits 1425 units above the bottom, centred on its 7695 width, topmost, with
        // opacity 235.
        QCOMPARE(dock.top(), 16200 - 1425.0);
        QCOMPARE(dock.left(), 28800 / 2 - 7695 / 2.0);
        QVERIFY(dock.isTopmost());
        QCOMPARE(dock.opacity(), 235);
        DockElements &e = E(dock);
        // buttons and windows pair by index; a right click loads no window, a left click shows it.
        host::Image *buttons[]
                = {&e.视频播放器按钮, &e.浏览器按钮, &e.系统设置按钮, &e.系统文件按钮};
        ChromeWindow *windows[] = {&shell.window<VideoPlayer>(), &shell.browser()->window(),
                                   &shell.window<SettingsWindow>(), &shell.window<MyFilesWindow>()};
        for (int i = 0; i < 4; ++i) {
            t.click(*buttons[i], Qt::RightButton, {480, 480});
            QVERIFY(!windows[i]->isLoaded());
            t.click(*buttons[i], Qt::LeftButton, {480, 480});
            QVERIFY(windows[i]->isVisible());
        }
        t.advance(17 * kFrame);
        // Minimized and launched again: back at once, unchanged.
        ChromeWindow &files = shell.window<MyFilesWindow>();
        // A window moved and minimized comes back at once when launched again from the dock:
        // drawn, at the same left and at full opacity.
        files.move(2000, 3000);
        t.click(files.minimizeButton());
        QVERIFY(!files.isVisible());
        t.click(e.系统文件按钮, Qt::LeftButton, {480, 480});
        QVERIFY(files.isDrawn());
        QCOMPARE(files.left(), 2000.0);
        QCOMPARE(files.opacity(), 255);
        // Left press on the background does nothing; right press shows the menu.
        t.click(dock.self(), Qt::LeftButton, {60, 60});
        QVERIFY(!shell.window<ContextMenu>().isVisible());
        t.click(dock.self(), Qt::RightButton, {60, 60});
        QVERIFY(shell.window<ContextMenu>().isVisible());
    }

    void contextMenuNamesTheWallpaper_data()
    {
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<bool>("siteUp");
        QTest::addColumn<QString>("expected");
        // Wallpaper choices 0 and 1 name a system image; 2 names the daily picture's source and
        // description, or says the network failed when the site is down.
        QTest::newRow("built-in 0") << QByteArray("0\r\n") << true << "This is a system image";
        QTest::newRow("built-in 1") << QByteArray("1\r\n") << true << "This is a system image";
        QTest::newRow("daily picture") << QByteArray("2\r\n") << true
                                       << QStringLiteral("From:http://cn.bing.com/\r\n介绍:")
                        + QString::fromUtf16(SampleSites::kDescription) + QLatin1Char(' ');
        QTest::newRow("daily picture, site down")
                << QByteArray("2\r\n") << false
                << "您的网络连接异常,暂时无法提供服务\r\n请检查您的网络后重启再试?";
    }
    void contextMenuNamesTheWallpaper()
    {
        QFETCH(QByteArray, choice);
        QFETCH(bool, siteUp);
        QFETCH(QString, expected);
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/Desktopwallpaper.ini"), choice);
        if (!siteUp) {
            // With the daily site unreachable, an earlier picture is written so the desktop still
            // has a file to show.
            t.sites().setMode(Site::Daily, Mode::Unreachable);
            // An earlier picture so the desktop has a file to show.
            t.writeFile(QStringLiteral("壁纸/必应美图.jpg"),
                        SampleSites::dailyPictureJpeg(QDate(2026, 1, 1)));
        }
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        host::PictureBox &desk = shell.window<Desktop>().self();
        // A left click on the desktop shows no menu; a right click shows it at the click point,
        // 2730 × 630 with opacity 200, and a second right click moves it there.
        t.click(desk, Qt::LeftButton, {4500, 3000});
        QVERIFY(!shell.window<ContextMenu>().isVisible());
        t.click(desk, Qt::RightButton, {4500, 3000});
        ContextMenu &menu = shell.window<ContextMenu>();
        QVERIFY(menu.isVisible());
        QCOMPARE(menu.geometry(), QRectF(4500, 3000, 2730, 630));
        QCOMPARE(menu.opacity(), 200);
        t.click(desk, Qt::RightButton, {6000, 4500});
        QCOMPARE(menu.geometry().topLeft(), QPointF(6000, 4500));
        // Clicking Label1 hides the menu and shows a message with only the close button, its text
        // centred.
        t.click(E(menu).Label1, Qt::LeftButton, {1300, 180});
        QVERIFY(!menu.isVisible());
        QVERIFY(shell.message().isVisible());
        QCOMPARE(t.messageText(), expected);
        QCOMPARE(E(shell.message()).Label3.alignment(), Qt::AlignHCenter);
        QVERIFY(E(shell.message()).关闭.isVisible());
        QVERIFY(!E(shell.message()).确认按钮.isVisible());
    }

    void escAsksAndConfirmEnds()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.rollUp();
        t.click(shell.window<Desktop>().self(), Qt::LeftButton, {4500, 3000});
        // A key other than Esc does nothing on the desktop; Esc asks, and confirm ends the screen
        // with exit code 0.
        t.key(Qt::Key_A);
        QVERIFY(!shell.message().isLoaded());
        t.key(Qt::Key_Escape);
        QCOMPARE(t.messageText(), QStringLiteral("真的要退出吗？"));
        t.settleMessage();
        t.click(E(shell.message()).确认按钮, Qt::LeftButton, {480, 480});
        QVERIFY(t.screen().hasEnded());
        QCOMPARE(t.screen().exitCode(), 0);
    }
};

PELORIX_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
