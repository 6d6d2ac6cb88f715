// Runs the shell on a manual clock at 1920 x 1080 and writes a PNG of each
// main state to a folder (default: screens/). Look at them after every
// visible change.
#include "core/bootscreen.h"
#include "core/chrome.h"
#include "core/messagewindow.h"
#include "core/systemwindow.h"
#include "bars/statusbar.h"

#include "host/fonts.h"

#include "testshell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kFrame = 16;
QString g_out;
int g_written = 0;

void save(TestShell &t, const QString &name)
{
    QCoreApplication::processEvents();
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() || shot.size() != QSize(1920, 1080))
        shot = t.screen().grab();
    const QString file = QDir(g_out).filePath(name + QStringLiteral(".png"));
    if (shot.save(file)) {
        ++g_written;
        QTextStream(stdout) << file << '\n';
    } else {
        QTextStream(stderr) << "cannot write " << file << '\n';
    }
}

void openMessage(TestShell &t, MessageWindow &msg)
{
    t.advance(kFrame);
    for (int i = 0; i < 200 && msg.e().过渡动画.enabled(); ++i)
        t.advance(kFrame);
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
    t.stepUntil([&] { return shell.boot().e().Timer2.enabled(); });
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
    openMessage(t, shell.message());
    save(t, QStringLiteral("04-missing-files"));
}

void desktopScreens()
{
    TestShell t;
    Shell &shell = t.build();
    t.bootToDesktop();
    t.advance(1000);
    save(t, QStringLiteral("05-lock-cover"));
    shell.message().askExit(true);
    openMessage(t, shell.message());
    save(t, QStringLiteral("06-exit-question"));
    shell.message().unload();
    // Roll the cover up so the windows show over the desktop.
    t.click(shell.statusBar().self(), Qt::LeftButton, {15000, 15000});
    t.advance(20 * 25);
    ChromeWindow &w = shell.settings();
    w.show();
    t.advance(9 * kFrame);
    save(t, QStringLiteral("07-window-fading-in"));
    t.advance(8 * kFrame);
    save(t, QStringLiteral("08-window"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELORIX_OFFSCREEN_CONFIG);
    host::useFontConfig(QStringLiteral(PELORIX_FONTS_DIR));
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    host::installFontSubstitutions();
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    QDir().mkpath(g_out);
    bootScreens();
    bootFading();
    missingFiles();
    desktopScreens();
    return g_written > 0 ? 0 : 1;
}
