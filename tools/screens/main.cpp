// Runs the shell on a manual clock (1920 x 1080 unless --size or --all-sizes
// says otherwise) and writes a PNG of each
// main state to a folder (default: screens/). Look at them after every
// visible change.
#include "browser/browserwindow.h"
#include "apps/store/appstorewindow.h"
#include "core/bootscreen.h"
#include "apps/settings/settingswindow.h"
#include "apps/files/myfileswindow.h"
#include "apps/video/videoplayer.h"
#include "apps/viewer/imageviewer.h"
#include "apps/weather/weatherwindow.h"
#include "core/chrome.h"
#include "core/messagewindow.h"
#include "core/systemwindow.h"
#include "bars/menubar.h"
#include "apps/anime/sidebar.h"
#include "bars/statusbar.h"
#include "desktop/contextmenu.h"
#include "desktop/desktop.h"

#include "apps/anime/animeassistant.h"
#include <QLineEdit>
#include <QTest>

#include "host/displayscale.h"
#include "host/fonts.h"

#include "testshell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kFrame = 16;
QString g_out;
int g_written = 0;

void save(TestShell &t, const QString &name)
{
    QCoreApplication::processEvents();
    const QPixmap shot = t.screen().grab();
    const QString file = QDir(g_out).filePath(name + QStringLiteral(".png"));
    if (shot.save(file)) {
        ++g_written;
        QTextStream(stdout) << file << '\n';
    } else {
        QTextStream(stderr) << "cannot write " << file << '\n';
    }
}

void bootScreens()
{
    TestShell t;
    t.sites().setMode(SampleSites::Site::Daily, SampleSites::Mode::Slow);
    Shell &shell = t.build();
    shell.start();
    t.advance(20 * kFrame);
    save(t, QStringLiteral("01-boot-half"));
    t.advance(21 * kFrame);
    save(t, QStringLiteral("02-boot-full"));
}

void bootFading()
{
    TestShell t;
    Shell &shell = t.build();
    shell.start();
    t.stepUntil([&] { return E(shell.boot()).Timer2.enabled(); });
    t.advance(8 * kFrame);
    save(t, QStringLiteral("03-boot-fading"));
}

void missingFiles()
{
    TestShell t;
    QFile::remove(t.path(QStringLiteral("配置文件/Lock.ini")));
    Shell &shell = t.build();
    shell.start();
    t.advance(2 * kFrame);
    t.settleMessage();
    save(t, QStringLiteral("04-missing-files"));
}

void desktopScreens()
{
    TestShell t;
    Shell &shell = t.build();
    t.bootToDesktop();
    t.advance(1000);
    save(t, QStringLiteral("05-lock-cover"));
    t.click(shell.window<StatusBar>().self(), Qt::LeftButton,
            {t.screen().widthTwips() / 2, t.screen().heightTwips() * 0.7});
    t.advance(8 * 25);
    save(t, QStringLiteral("06-cover-rolling-up"));
    t.advance(12 * 25);
    t.advance(1000);
    save(t, QStringLiteral("07-desktop"));
    t.click(E(shell.window<StatusBar>()).Menu, Qt::LeftButton, {240, 240});
    t.advance(20 * kFrame);
    save(t, QStringLiteral("08-menu-bar"));
    t.click(E(shell.window<MenuBar>()).Shutdown, Qt::LeftButton, {240, 240});
    t.settleMessage();
    save(t, QStringLiteral("09-exit-question"));
    shell.message().unload();
    shell.window<MenuBar>().unload();
    t.click(shell.window<Desktop>().self(), Qt::RightButton, {9000, 6000});
    save(t, QStringLiteral("10-context-menu"));
    t.click(E(shell.window<ContextMenu>()).Label1, Qt::LeftButton, {1300, 180});
    t.settleMessage();
    save(t, QStringLiteral("11-wallpaper-information"));
    shell.message().unload();
    ChromeWindow &w = shell.window<SettingsWindow>();
    // The boot reads the settings window's values: it is loaded but hidden,
    // and only a window that loads fades in.
    w.unload();
    w.show();
    t.advance(9 * kFrame);
    save(t, QStringLiteral("12-window-fading-in"));
    t.advance(8 * kFrame);
    save(t, QStringLiteral("13-window"));
}

void loginPanel()
{
    TestShell t;
    t.writeFile(QStringLiteral("配置文件/key.ini"), QByteArray("\x40\xe2\x01\x00", 4));
    Shell &shell = t.build();
    t.bootToDesktop();
    t.rollUp();
    t.advance(1000);
    QTest::keyClicks(E(shell.window<Desktop>()).密码.edit(), QStringLiteral("1234"));
    save(t, QStringLiteral("14-login-panel"));
}

void settingsScreens(const QString &version, bool pages)
{
    TestShell t;
    t.sites().setDeveloperVersion(version);
    Shell &shell = t.build();
    t.bootToDesktop();
    // Automatic updating on: a new version is announced at the roll-up.
    t.rollUp();
    t.stepUntil([&] { return !E(shell.system()).Updateservice.enabled(); });
    if (!pages) {
        t.settleMessage();
        save(t, QStringLiteral("21-update-prompt"));
        shell.message().unload();
    }
    SettingsWindow &s = shell.window<SettingsWindow>();
    s.show();
    t.advance(17 * kFrame);
    t.stepUntil([&] { return !E(shell.system()).Updateservice.enabled(); });
    SettingsElements &c = C(s);
    if (pages) {
        t.click(c.Picture3, Qt::LeftButton, {3000, 2000});
        save(t, QStringLiteral("15-settings-about"));
        t.click(c.Label(1), Qt::LeftButton, {200, 150});
        save(t, QStringLiteral("16-settings-personalisation"));
        t.click(c.Label(2), Qt::LeftButton, {200, 150});
        save(t, QStringLiteral("17-settings-privacy-newest"));
        t.click(c.密码设定按钮, Qt::LeftButton, {300, 200});
        QTest::keyClicks(c.密码设定.edit(), QStringLiteral("1234"));
        save(t, QStringLiteral("18-settings-password"));
        t.click(c.Label3, Qt::LeftButton, {200, 100});
        t.settleMessage();
        save(t, QStringLiteral("19-settings-update-log"));
    } else {
        t.click(c.Label(2), Qt::LeftButton, {200, 150});
        save(t, QStringLiteral("20-settings-new-version"));
    }
}

void chromeWindows()
{
    TestShell t;
    Shell &shell = t.build();
    t.bootToDesktop();
    t.rollUp();
    auto &browser = dynamic_cast<BrowserWindow &>(*shell.browser());
    const struct
    {
        const char *file;
        ChromeWindow *window;
    } windows[] = {
            {"30-my-files", &shell.window<MyFilesWindow>()},
            {"31-browser", &browser},
            {"32-video-player", &shell.window<VideoPlayer>()},
            {"33-anime-assistant", &shell.window<AnimeAssistant>()},
            {"34-app-store", &shell.window<AppStoreWindow>()},
            {"35-weather", &shell.window<WeatherWindow>()},
            {"36-image-viewer", &shell.window<ImageViewer>()},
    };
    for (const auto &w : windows) {
        if (w.window == &shell.window<VideoPlayer>())
            shell.window<VideoPlayer>().setUrl(t.path(QStringLiteral("User/示例视频.mkv")));
        if (w.window == &shell.window<ImageViewer>())
            shell.window<ImageViewer>().open(
                    host::Picture::fromFile(t.path(QStringLiteral("User/海边日落.jpg"))));
        w.window->show();
        t.advance(17 * kFrame);
        if (w.window == &shell.window<WeatherWindow>())
            t.stepUntil([&] { return !C(shell.window<WeatherWindow>()).Connect.enabled(); });
        if (w.window == &shell.window<AnimeAssistant>()) {
            t.click(C(shell.window<AnimeAssistant>()).Command2, Qt::LeftButton, {400, 400});
            t.advance(5 * 50);
            t.click(*E(shell.window<Sidebar>()).选项卡[6], Qt::LeftButton, {150, 150});
            t.advance(2000);
        }
        if (w.window == &browser) {
            browser.currentView().navigate(t.sites().url(SampleSites::Site::Developer));
            waitUntil(
                    [&] {
                        return browser.currentView().title() == QStringLiteral("Pelorix OS 官网");
                    },
                    20000);
            waitUntil([] { return false; }, 500); // let the page paint
        }
        if (w.window == &shell.window<VideoPlayer>())
            waitUntil([&] { return C(shell.window<VideoPlayer>()).MediaPlayer.framesShown() > 40; },
                      10000);
        save(t, QString::fromLatin1(w.file));
        if (w.window == &shell.window<AnimeAssistant>()) {
            t.click(*C(shell.window<AnimeAssistant>()).内容[1], Qt::LeftButton, {150, 100});
            t.advance(40 * kFrame);
            save(t, QStringLiteral("37-anime-entry"));
            shell.message().unload();
        }
        w.window->unload();
    }
}

// The screens the layout is checked on, in device pixels.
const QSize kSizes[] = {{1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

QSize parseSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// An offscreen screen of these device pixels, written beside the pictures.
QByteArray offscreenConfig(const QString &folder, QSize pixels)
{
    const QString path = QDir(folder).filePath(QStringLiteral("offscreen.json"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QStringLiteral(
                        R"({ "synchronousWindowSystemEvents": true, "windowFrameMargins": false,
  "screens": [ { "name": "pelorix", "x": 0, "y": 0, "width": %1, "height": %2,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })")
                        .arg(pixels.width())
                        .arg(pixels.height())
                        .toUtf8());
    }
    return QFile::encodeName(path);
}

} // namespace

int main(int argc, char *argv[])
{
    // pelorix-screens [FOLDER] [--size WxH | --all-sizes]
    QString folder = QStringLiteral("screens");
    QSize pixels(1920, 1080);
    bool allSizes = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--all-sizes"))
            allSizes = true;
        else if (arg == QLatin1String("--size") && i + 1 < argc)
            pixels = parseSize(QString::fromLocal8Bit(argv[++i]));
        else
            folder = arg;
    }
    if (allSizes) {
        // One process per size: the scale is fixed when the application starts.
        int failed = 0;
        for (const QSize &size : kSizes) {
            const QString sub
                    = QStringLiteral("%1/%2x%3").arg(folder).arg(size.width()).arg(size.height());
            const QString command = QStringLiteral("'%1' '%2' --size %3x%4")
                                            .arg(QString::fromLocal8Bit(argv[0]), sub)
                                            .arg(size.width())
                                            .arg(size.height());
            failed += std::system(command.toLocal8Bit().constData()) != 0;
        }
        return failed == 0 ? 0 : 1;
    }
    if (pixels.isEmpty()) {
        std::fprintf(stderr, "--size wants WIDTHxHEIGHT\n");
        return 2;
    }
    QDir().mkpath(folder);
    // The shell's own choice of scale for this screen, as on a real one.
    const double scale = host::displayScale(pixels);
    if (scale != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    TestShell::defaultScreenSize() = (QSizeF(pixels) / scale).toSize();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + offscreenConfig(folder, pixels));
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    host::useFontConfig(QStringLiteral(PELORIX_FONTS_DIR));
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    host::installFontSubstitutions();
    QApplication::setFont(host::designFont(QStringLiteral("微软雅黑"), 9));
    g_out = folder;
    bootScreens();
    bootFading();
    missingFiles();
    desktopScreens();
    loginPanel();
    settingsScreens(QStringLiteral("V3.0.0"), true);
    settingsScreens(QStringLiteral("V3.1.0"), false);
    chromeWindows();
    return g_written > 0 ? 0 : 1;
}
