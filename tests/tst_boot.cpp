// The boot on the manual clock: the progress stages, the missing-files stop,
// the daily picture and the hand-over.
#include "core/bootscreen.h"
#include "core/imagestore.h"
#include "core/messagewindow.h"
#include "desktop/passwordmodule.h"
#include "core/systemcommands.h"
#include "core/systemwindow.h"
#include "bars/menubar.h"
#include "bars/statusbar.h"
#include "desktop/desktop.h"

#include "testmain.h"
#include "testshell.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using Site = SampleSites::Site;
using Mode = SampleSites::Mode;

// Drives the shell on the test clock, where each advance of kFrame is one timer tick, and checks
// the boot screen's layout, progress stages, stops on missing or unwritable files, the daily
// picture and what the boot leaves running for the desktop.
class TestBoot final : public QObject
{
    Q_OBJECT

    static constexpr int kFrame = 16;

private Q_SLOTS:
    // Coordinates are on a scale of 15 units per screen pixel: the logo's left is 1920 * 15 / 2 -
    // 1600 = 12800, its top 1080 * 15 / 2 = 8100, and the bar's frame sits 3000 units below the
    // logo with a full width of 4080.
    void layoutFollowsTheScreen()
    {
        TestShell t;
        Shell &shell = t.build();
        shell.start();
        BootElements &e = E(shell.boot());
        QCOMPARE(e.开机Logo.left(), 1920 * 15 / 2 - 1600.0);
        QCOMPARE(e.开机Logo.top(), 1080 * 15 / 2.0);
        QCOMPARE(e.进度条边框.top(), e.开机Logo.top() + 3000);
        QCOMPARE(e.进度条边框.left(), e.开机Logo.left());
        QCOMPARE(e.进度条边框.width(), 4080.0);
        QCOMPARE(e.Progress.width(), 0.0);
        QVERIFY(shell.boot().isDrawn());
        QVERIFY(!shell.system().isVisible());
        QCOMPARE(shell.system().screensize(), QStringLiteral("1920*1080"));
        QCOMPARE(Inspect::screenWidth(shell.system()), 1920);
        QCOMPARE(shell.system().screenHeight(), 1080);
    }

    // Each tick adds 100 to ProgressCount, and the bar's width follows it in stages: after 9 ticks
    // it is 900, but at 24 ticks the count of 2400 falls on a boundary, so the width keeps the
    // 2300 of the tick before. The 41st tick sets the full width of 4080 and stops Timer1.
    void progressStages_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("running");
        QTest::newRow("first tick, stage 1") << 1 << 100.0 << true;
        QTest::newRow("stage 2") << 9 << 900.0 << true;
        QTest::newRow("just below 2400") << 23 << 2300.0 << true;
        QTest::newRow("2400 lies on a boundary: no stage") << 24 << 2300.0 << true;
        QTest::newRow("past the boundary") << 25 << 2500.0 << true;
        QTest::newRow("last stage") << 40 << 4000.0 << true;
        QTest::newRow("41st tick fills the bar") << 41 << 4080.0 << false;
    }
    void progressStages()
    {
        QFETCH(int, ticks);
        QFETCH(double, width);
        QFETCH(bool, running);
        TestShell t;
        Shell &shell = t.build();
        shell.start();
        t.advance(ticks * kFrame);
        BootElements &e = E(shell.boot());
        QCOMPARE(shell.boot().ProgressCount, ticks * 100);
        QCOMPARE(e.Progress.width(), width);
        QCOMPARE(e.Timer1.enabled(), running);
        // The daily-picture URL service takes over when the progress timer stops, so it must run
        // exactly when Timer1 does not.
        QCOMPARE(E(shell.system()).Getpicurlservice.enabled(), !running);
        QVERIFY(!shell.FilesMissing);
    }

    void missingFileStopsTheBoot_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f :
             {"Desktopwallpaper.ini", "Lock.ini", "Update.ini", "Application/Bilibili.ini",
              "Application/OSstore.ini", "Application/OSweather.ini"})
            QTest::newRow(f) << QString::fromUtf8(f);
        // An empty name stands for deleting the whole configuration folder rather than one file in
        // it.
        QTest::newRow("configuration folder itself") << QString();
    }
    void missingFileStopsTheBoot()
    {
        QFETCH(QString, file);
        TestShell t;
        if (file.isEmpty())
            QDir(t.path(QStringLiteral("配置文件"))).removeRecursively();
        else
            QVERIFY(QFile::remove(t.path(QStringLiteral("配置文件/") + file)));
        Shell &shell = t.build();
        shell.start();
        // The missing file is noticed on the first tick; the notice becomes visible on the second.
        t.advance(kFrame);
        QVERIFY(shell.FilesMissing);
        t.advance(kFrame);
        MessageWindow &msg = shell.message();
        QVERIFY(msg.isVisible());
        QCOMPARE(E(msg).Label3.caption(),
                 QStringLiteral("系统文件丢失！请前往官网下载完整的Pelorix OS文件。"));
        // Only the close button is offered, so nothing lets the boot continue past a missing file.
        QVERIFY(!E(msg).确认按钮.isVisible());
        QVERIFY(!E(msg).取消按钮.isVisible());
        QVERIFY(E(msg).关闭.isVisible());
        QVERIFY(!E(shell.boot()).Timer1.enabled());
        // Sixty more ticks must leave the bar exactly where it stopped, short of full, and the
        // picture service must never have started.
        const double stopped = E(shell.boot()).Progress.width();
        t.advance(60 * kFrame);
        QCOMPARE(E(shell.boot()).Progress.width(), stopped);
        QVERIFY(stopped < 4080);
        QVERIFY(!E(shell.system()).Getpicurlservice.enabled());
        QVERIFY(msg.isDrawn());
        // By now the notice has finished fading in to its settled opacity, so the click lands on a
        // fully drawn window.
        QCOMPARE(msg.opacity(), MessageWindow::kSettledOpacity);
        t.click(E(msg).关闭, Qt::LeftButton, {240, 240});
        QVERIFY(t.screen().hasEnded());
        // Closing the notice ends the program, with exit code 0.
        QCOMPARE(t.screen().exitCode(), 0);
    }

    // The user's data folder could not be made or written: the boot stops
    // as for a missing file, and the notice names the folder.
    void anUnwritableUserFolderIsNamed()
    {
        TestShell::Options options;
        // The test shell makes this folder fail to be written; the notice must repeat the path
        // exactly as given.
        options.unwritableFolder = QStringLiteral("/home/someone/.local/share/pelorix-os");
        TestShell t(options);
        Shell &shell = t.build();
        shell.start();
        t.advance(2 * kFrame);
        MessageWindow &msg = shell.message();
        QVERIFY(msg.isVisible());
        QCOMPARE(E(msg).Label3.caption(),
                 QStringLiteral("无法写入用户数据文件夹：/home/someone/.local/share/pelorix-os"));
        QVERIFY(!E(shell.boot()).Timer1.enabled());
        // The notice is allowed to finish appearing before its close button is clicked.
        t.settleMessage();
        t.click(E(msg).关闭, Qt::LeftButton, {240, 240});
        QVERIFY(t.screen().hasEnded());
    }

    void emptyKeyFileIsCreatedAndPasses()
    {
        TestShell t;
        // With key.ini gone, the boot creates it at start, before any tick, and still runs all 41
        // ticks without reporting missing files.
        QVERIFY(QFile::remove(t.path(QStringLiteral("配置文件/key.ini"))));
        Shell &shell = t.build();
        shell.start();
        QVERIFY(QFile::exists(t.path(QStringLiteral("配置文件/key.ini"))));
        t.advance(41 * kFrame);
        QVERIFY(!shell.FilesMissing);
        QCOMPARE(shell.window<PasswordModule>().SavedKey, 123);
    }

    void bootHandsOver()
    {
        TestShell t;
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        QVERIFY(shell.window<StatusBar>().isVisible());
        QVERIFY(shell.window<StatusBar>().isTopmost());
        QVERIFY(shell.window<Desktop>().isVisible());
        QVERIFY(!shell.FilesMissing);
        SystemElements &sys = E(shell.system());
        // After the hand-over the file service has stopped and both picture services are idle,
        // while the wallpaper service keeps polling; the daily picture has been saved at
        // 1920x1080.
        QVERIFY(!sys.Fileservice.enabled());
        QVERIFY(sys.Wallpaperservice.enabled());
        QVERIFY(!sys.Getpicurlservice.enabled());
        QVERIFY(!sys.Getpicservice.enabled());
        QCOMPARE(QImage(t.path(QStringLiteral("壁纸/必应美图.jpg"))).size(), QSize(1920, 1080));
        // Two more ticks let the wallpaper service apply the settings: auto update on, wallpaper
        // 0, which is store picture 7 on both the desktop and the status bar.
        t.advance(2 * kFrame);
        QCOMPARE(shell.system().autoUpdate(), 1);
        QCOMPARE(shell.system().wallpaper(), 0);
        QCOMPARE(shell.window<Desktop>().self().picture().storeIndex, 7);
        QCOMPARE(shell.window<StatusBar>().self().picture().storeIndex, 7);
        // The weather icon is 72 pixels square, so 72 * 15 = 1080 units on each side.
        QCOMPARE(E(shell.window<Desktop>()).Weather.geometry(), QRectF(1320, 6720, 1080, 1080));
    }

    // The cover has its lock wallpaper in the frame it first appears in,
    // never the bare window a frame before it: at the boot's hand-over and
    // when the menu bar's lock shows a fresh cover.
    void coverAppearsWithItsWallpaper_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<QByteArray>("wallpaper");
        QTest::addColumn<int>("storeIndex");
        // Lock.ini alone picks the cover's picture: 0 gives store picture 7 and 1 gives 8,
        // whatever the desktop file says; content that is no choice leaves the cover without a
        // picture, marked by -1.
        QTest::newRow("lock 0, desktop 0") << QByteArray("0\r\n") << QByteArray("0\r\n") << 7;
        QTest::newRow("lock 1, desktop 0") << QByteArray("1\r\n") << QByteArray("0\r\n") << 8;
        QTest::newRow("lock 1, desktop daily") << QByteArray("1\r\n") << QByteArray("2\r\n") << 8;
        QTest::newRow("no lock choice") << QByteArray("x\r\n") << QByteArray("0\r\n") << -1;
    }
    void coverAppearsWithItsWallpaper()
    {
        QFETCH(QByteArray, lock);
        QFETCH(QByteArray, wallpaper);
        QFETCH(int, storeIndex);
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/Lock.ini"), lock);
        t.writeFile(QStringLiteral("配置文件/Desktopwallpaper.ini"), wallpaper);
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        // The lock cover is drawn by the status bar window, so its picture is the cover's picture.
        const auto coverPicture = [&] { return shell.window<StatusBar>().self().picture(); };
        if (storeIndex < 0)
            QVERIFY(coverPicture().isNull());
        else
            QCOMPARE(coverPicture().storeIndex, storeIndex);
        t.rollUp();
        // Rolling the cover up clears its picture, so the check after the lock click proves the
        // picture is set again in the very frame the cover reappears.
        QVERIFY(coverPicture().isNull());
        t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
        // Twenty ticks let the menu bar appear before its lock button is clicked.
        t.advance(20 * kFrame);
        t.click(E(shell.window<MenuBar>()).Lockscreen, Qt::LeftButton, {240, 240});
        if (storeIndex < 0)
            QVERIFY(coverPicture().isNull());
        else
            QCOMPARE(coverPicture().storeIndex, storeIndex);
        // The desktop beneath gets its own in the services' next tick.
        t.advance(2 * kFrame);
        QVERIFY(!shell.window<Desktop>().self().picture().isNull());
    }

    void bootFadesInSeventeenSteps()
    {
        TestShell t;
        // With the daily site unreachable, the boot is not held by a page load and reaches its
        // fade.
        t.sites().setMode(Site::Daily, Mode::Unreachable);
        Shell &shell = t.build();
        shell.start();
        QVERIFY(t.stepUntil([&] { return E(shell.boot()).Timer2.enabled(); }));
        QList<int> alphas;
        // The page is read as soon as it is there: the fade's first step may
        // fall in the same frame.
        if (shell.boot().opacity() < 255)
            alphas << shell.boot().opacity();
        // Opacity is recorded only while the boot window is still loaded; it falls by 15 per tick,
        // 240, 225, and so on down to 15, which is 16 values, and the step after that unloads the
        // window instead of reaching 0.
        for (int i = 0; i < 17 && shell.boot().isLoaded(); ++i) {
            t.advance(kFrame);
            if (shell.boot().isLoaded())
                alphas << shell.boot().opacity();
        }
        QCOMPARE(alphas.size(), 16);
        QCOMPARE(alphas.first(), 240);
        QCOMPARE(alphas.last(), 15);
        QVERIFY(!shell.boot().isLoaded());
        QVERIFY(shell.window<StatusBar>().isVisible());
    }

    void dailyPicture_data()
    {
        QTest::addColumn<QString>("row");
        // downloads says whether the saved picture's bytes change; info is the expected
        // DailyPictureInfo text, or null when the row only needs it non-empty.
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<QString>("info");
        const QString base = QStringLiteral("From:http://cn.bing.com/\r\n介绍:");
        // A good page gives the label text followed by the page's description and one trailing
        // space; the short page gives the label text with nothing after it.
        const QString desc
                = base + QString::fromUtf16(SampleSites::kDescription) + QLatin1Char(' ');
        QTest::newRow("no picture yet") << "nofile" << true << desc;
        QTest::newRow("same day") << "sameday" << false << desc;
        QTest::newRow("file at 23:59, page the next day") << "2359" << true << desc;
        QTest::newRow("page older than the file") << "older" << false << desc;
        QTest::newRow("no h3") << "noh3" << true << QString();
        QTest::newRow("too few pieces") << "short" << false << base + QStringLiteral("");
        QTest::newRow("no data-progressive") << "noprogressive" << false << desc;
        QTest::newRow("site unreachable")
                << "unreachable" << false
                << QStringLiteral("您的网络连接异常,暂时无法提供服务\r\n请检查您的网络后重启再试?");
        QTest::newRow("malformed page") << "malformed" << false << QString();
        QTest::newRow("picture missing on the site") << "pic404" << false << desc;
        // The page is good and asks for a new picture, but what comes is no
        // picture: the last good one stays.
        QTest::newRow("picture that does not decode") << "picjunk" << false << desc;
    }
    void dailyPicture()
    {
        QFETCH(QString, row);
        QFETCH(bool, downloads);
        QFETCH(QString, info);
        TestShell t;
        // The page's date is fixed, and the saved picture's time is set relative to it: 00:01 on
        // the same day means no download, 23:59 the day before means a download, three days later
        // means none.
        const QDate today(2026, 12, 12);
        t.sites().setToday(today);
        const QString pic = t.path(QStringLiteral("壁纸/必应美图.jpg"));
        // Writes placeholder bytes as the saved picture and sets its modification time, the time
        // the day check compares with the page's date.
        const auto oldPicture = [&](const QDateTime &when) {
            t.writeFile(QStringLiteral("壁纸/必应美图.jpg"), "old");
            QFile f(pic);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        // The page edits remove the "<h3>" after data-caption, or rename data-progressive to
        // data-src, so only that one marker is missing while the rest of the page stays valid.
        if (row == QLatin1String("sameday"))
            oldPicture(QDateTime(today, QTime(0, 1)));
        else if (row == QLatin1String("2359"))
            oldPicture(QDateTime(today.addDays(-1), QTime(23, 59)));
        else if (row == QLatin1String("older"))
            oldPicture(QDateTime(today.addDays(3), QTime(8, 0)));
        else if (row == QLatin1String("noh3"))
            t.sites().setDailyPage(SampleSites::dailyPage(t.sites().url(Site::Picture)
                                                                  + QStringLiteral("20261212.jpg"),
                                                          today)
                                           .replace(QStringLiteral("data-caption=\"<h3>"),
                                                    QStringLiteral("data-caption=\"")));
        else if (row == QLatin1String("noprogressive"))
            t.sites().setDailyPage(SampleSites::dailyPage(t.sites().url(Site::Picture)
                                                                  + QStringLiteral("20261212.jpg"),
                                                          today)
                                           .replace(QStringLiteral("data-progressive"),
                                                    QStringLiteral("data-src")));
        else if (row == QLatin1String("short"))
            t.sites().setDailyPage(QStringLiteral("<p class=\"a\">only</p>"));
        else if (row == QLatin1String("unreachable"))
            t.sites().setMode(Site::Daily, Mode::Unreachable);
        else if (row == QLatin1String("malformed"))
            t.sites().setMode(Site::Daily, Mode::Malformed);
        else if (row == QLatin1String("pic404")) {
            // Two days old, so a download is attempted; the failing picture site must then leave
            // the placeholder bytes in place.
            oldPicture(QDateTime(today.addDays(-2), QTime(12, 0)));
            t.sites().setMode(Site::Picture, Mode::NotFound);
        } else if (row == QLatin1String("picjunk")) {
            oldPicture(QDateTime(today.addDays(-2), QTime(12, 0)));
            t.sites().setMode(Site::Picture, Mode::Malformed);
        }
        // Read before the shell is built, so any write during the boot shows as a change.
        const QByteArray before = t.readFile(QStringLiteral("壁纸/必应美图.jpg"));
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        SystemCommands &cmd = shell.commands();
        if (!info.isNull())
            QCOMPARE(cmd.DailyPictureInfo, info);
        // Every row, failures included, leaves some text in DailyPictureInfo.
        QVERIFY(!cmd.DailyPictureInfo.isEmpty());
        const QByteArray after = t.readFile(QStringLiteral("壁纸/必应美图.jpg"));
        QCOMPARE(after != before, downloads);
        // Without the attribute the URL is still cut from the page, giving a short fragment
        // instead of an empty string, and no download follows.
        if (row == QLatin1String("noprogressive"))
            QCOMPARE(cmd.DailyPictureUrl,
                     QStringLiteral("et=")); // cut from the page's 18th character
        if (downloads) {
            QCOMPARE(QImage(pic).size(), QSize(1920, 1080));
            QCOMPARE(cmd.DailyPictureUrl,
                     t.sites().url(Site::Picture) + QStringLiteral("20261212.jpg"));
        }
        // The date is checked only for rows whose page was read and parsed; the unreachable, short
        // and malformed rows are not checked.
        if (row != QLatin1String("unreachable") && row != QLatin1String("short")
            && row != QLatin1String("malformed"))
            QCOMPARE(cmd.DailyPictureDate, QStringLiteral("2026-12-12"));
        // One read per run; a dropped connection is retried once by the
        // network layer itself.
        const int reads = t.sites().requestCount(Site::Daily);
        QVERIFY2(reads == 1 || (reads == 2 && row == QLatin1String("unreachable")),
                 qPrintable(QString::number(reads)));
    }

    void busyPageHoldsTheBoot()
    {
        TestShell t;
        // A slow daily page keeps the request open, so the boot has nothing to hand over.
        t.sites().setMode(Site::Daily, Mode::Slow);
        Shell &shell = t.build();
        shell.start();
        t.advance(41 * kFrame);
        SystemElements &sys = E(shell.system());
        QVERIFY(sys.Getpicurlservice.enabled());
        // Two hundred frames with events processed: the spare server is still busy, the URL
        // service still runs, the fade never starts and no info has arrived, while the bar stays
        // full.
        for (int i = 0; i < 200; ++i) {
            t.advance(kFrame);
            QCoreApplication::processEvents();
        }
        QVERIFY(sys.Spareserver.busy());
        QVERIFY(sys.Getpicurlservice.enabled());
        QVERIFY(!E(shell.boot()).Timer2.enabled());
        QVERIFY(shell.commands().DailyPictureInfo.isEmpty());
        QCOMPARE(E(shell.boot()).Progress.width(), 4080.0);
    }

    void wallpaperChoices_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("dailyPicture");
        // storeIndex 8 means a built-in picture, 0 the saved daily picture file, and -1 the design
        // picture; serviceRuns says whether the wallpaper service keeps polling the file.
        QTest::addColumn<int>("storeIndex");
        QTest::addColumn<bool>("serviceRuns");
        QTest::newRow("built-in 1") << QByteArray("1\r\n") << true << 8 << true;
        QTest::newRow("daily picture") << QByteArray("2\r\n") << true << 0 << false;
        QTest::newRow("daily picture missing keeps wallpaper")
                << QByteArray("2\r\n") << false << -1 << false;
        QTest::newRow("another value") << QByteArray("7\r\n") << true << -1 << true;
        QTest::newRow("empty file") << QByteArray() << true << -1 << true;
    }
    void wallpaperChoices()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, dailyPicture);
        QFETCH(int, storeIndex);
        QFETCH(bool, serviceRuns);
        TestShell t;
        t.writeFile(QStringLiteral("配置文件/Desktopwallpaper.ini"), content);
        if (!dailyPicture) {
            // The picture site answers not found, so the boot's download of the daily picture
            // fails.
            t.sites().setMode(Site::Picture, Mode::NotFound);
        }
        Shell &shell = t.build();
        QVERIFY(t.bootToDesktop());
        t.advance(3 * kFrame);
        const host::Picture &shown = shell.window<Desktop>().self().picture();
        if (storeIndex > 0)
            QCOMPARE(shown.storeIndex, storeIndex);
        else if (storeIndex == 0)
            QCOMPARE(shown.file, shell.window<Desktop>().picPath());
        else // the design picture stays: neither built in nor a file
            QVERIFY(!shown.isNull() && shown.storeIndex == 0 && shown.file.isEmpty());
        QCOMPARE(E(shell.system()).Wallpaperservice.enabled(), serviceRuns);
        // Only in the built-in 1 row does the service still run, and there rewriting the file to 0
        // must switch to store picture 7 one tick later.
        if (storeIndex == 8) {
            // A change of the file shows within a tick.
            t.writeFile(QStringLiteral("配置文件/Desktopwallpaper.ini"), "0\r\n");
            t.advance(kFrame);
            QCOMPARE(shell.window<Desktop>().self().picture().storeIndex, 7);
        }
    }

    // What an interrupted write of the system's own writer left beside the
    // files goes at the next start; every other file stays, the user's own
    // copies beside the settings among them.
    void straysOfInterruptedWritesGo()
    {
        TestShell t({false, true});
        // Removed are only names made of a file the system writes, its write marker and exactly
        // six letters or digits; a different suffix, a base name it never writes such as
        // notes.txt, or the eight-character "toolong1" keeps the file.
        const QStringList strays
                = {QStringLiteral("配置文件/key.ini.pelorix-write-Ab12Cd"),
                   QStringLiteral("配置文件/Lock.ini.pelorix-write-zz99ZZ"),
                   QStringLiteral("配置文件/Application/Bilibili.ini.pelorix-write-x1Y2z3"),
                   QStringLiteral("壁纸/必应美图.jpg.pelorix-write-q0W9e8")};
        const QStringList kept = {QStringLiteral("配置文件/key.ini.backup"),
                                  QStringLiteral("配置文件/Lock.ini.old123"),
                                  QStringLiteral("配置文件/Update.ini.orig01"),
                                  QStringLiteral("配置文件/Sites.ini.mysave"),
                                  QStringLiteral("壁纸/必应美图.jpg.backup"),
                                  QStringLiteral("配置文件/key.ini.Ab12Cd"),
                                  QStringLiteral("配置文件/key.ini.bak"),
                                  QStringLiteral("配置文件/notes.txt.pelorix-write-Ab12Cd"),
                                  QStringLiteral("配置文件/Lock.ini.pelorix-write-toolong1")};
        for (const QString &f : strays + kept)
            t.writeFile(f, "x");
        Shell &shell = t.build();
        // Loading the system window is enough to remove the strays; the boot is never started.
        shell.system().load();
        for (const QString &f : strays)
            QVERIFY2(!QFile::exists(t.path(f)), qPrintable(f));
        for (const QString &f : kept)
            QVERIFY2(QFile::exists(t.path(f)), qPrintable(f));
        // key.ini itself stays beside the stray that was removed.
        QVERIFY(QFile::exists(t.path(QStringLiteral("配置文件/key.ini"))));
    }
};

PELORIX_TEST_MAIN(TestBoot)
#include "tst_boot.moc"
