#include "core/browser.h"
#include "core/chrome.h"
#include "core/configstore.h"
#include "core/programfolder.h"
#include "core/sites.h"
#include "core/version.h"
#include "shell/pelorixshell.h"

#include "host/elements.h"
#include "host/displayscale.h"
#include "host/fonts.h"
#include "net/http.h"
#include "host/language.h"
#include "host/realclock.h"
#include "host/screen.h"
#include "host/softwaredrawing.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>
#include <functional>
#include <utility>

#include <malloc.h>


namespace {

// How long the end waits for transfers that are giving up.
constexpr std::chrono::milliseconds kEndBound{500};

// The folder of the executable, found before the application object exists.
QString programFolder(const char *argv0)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!self.isEmpty())
        return QFileInfo(self).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

// For the start-up benchmark: with PELORIX_FIRST_PAINT set, the wall-clock
// times of the screen's first paint and of the boot's hand-over to the lock
// cover go to standard error.
void reportTime(const char *what)
{
    std::fprintf(stderr, "%s %lld\n", what,
                 static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
}

// Reports the first repaint of the screen once something shows (a window
// that fades in has drawn its first step).
class ShownReport final : public QObject
{
public:
    ShownReport(const char *what, std::function<bool()> shown)
        : m_what(what)
        , m_shown(std::move(shown))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && m_shown()) {
            reportTime(m_what);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    const char *m_what;
    std::function<bool()> m_shown;
};

} // namespace

int main(int argc, char *argv[])
{
    // Pictures are large and short-lived: with a fixed threshold every block
    // from 256 KiB up is its own mapping, handed back to the system the
    // moment it is freed. glibc's moving threshold would otherwise put them
    // on the heap after the first free, where they stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // GStreamer plays the videos; the other backend fails without a sound card.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // Everything is drawn on the CPU (the web engine, in its own process,
    // chooses its renderer itself).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    host::keepOpenGLOut();

    // A build tree or a portable copy works in place; an installed program
    // works in the user's own folder, filled from what it ships.
    const programfolder::Environment environment{
            qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(), {}};
    const programfolder::Folders folders
            = programfolder::choose(programFolder(argv[0]), environment);
    // A user's folder that cannot be made or written stops the boot with a
    // notice that names it.
    QString unwritable;
    if (folders.perUser) {
        if (programfolder::usable(folders.working, environment))
            programfolder::fillIn(folders.shipped, folders.working,
                                  QString::fromLatin1(kPelorixVersion));
        else
            unwritable = folders.working;
    }
    const QString &folder = folders.working;
    host::useFontConfig(folders.shipped + QStringLiteral("/fonts"));

    // A large screen draws at a higher device-pixel ratio, so the windows
    // keep their intended size instead of shrinking to a quarter on 4K. Qt
    // fixes the ratio when the application starts: the X server is asked
    // for the screen first. Where it cannot be asked before, the screen is
    // known only once Qt has started, and on such a screen the program
    // starts once more with the factor, before it has shown anything.
    QSize pixels;
    const std::optional<double> early = host::displayScaleBeforeStart(&pixels);
    if (early && *early != 1.0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*early));
    // Shared-memory uploads wait for the X server before each repaint of the
    // clock, waking the program three more times a second at rest; plain
    // uploads wake it once. On a large screen an animation's frames are too
    // big to go plain in time.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")
        && !(early && host::uploadsThroughSharedMemory(pixels)))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (const double scale = early ? 1.0 : host::displayScale(QGuiApplication::primaryScreen());
        scale != 1.0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        execv("/proc/self/exe", argv);
    }
    QApplication::setApplicationName(QStringLiteral("PelorixOS"));
    host::installFontSubstitutions();
    host::installChineseTranslation(QStringLiteral("qtbase"));
    QApplication::setFont(host::designFont(QStringLiteral("微软雅黑"), 9));

    QScreen *qscreen = QGuiApplication::primaryScreen();
    const QRect geometry = qscreen->geometry();
    host::Screen screen(geometry.size());
    screen.setWindowTitle(QStringLiteral("Pelorix OS"));
    // Without a window manager showFullScreen() alone leaves 640 x 480.
    screen.setGeometry(geometry);
    if (qEnvironmentVariableIsSet("PELORIX_FIRST_PAINT")) {
        // Windows that paint every pixel leave the screen itself unpainted:
        // the first repaint of anything on it counts.
        screen.onFramePainted = [reported = false]() mutable {
            if (!std::exchange(reported, true))
                reportTime("first-paint");
        };
    }
    screen.showFullScreen();

    host::RealClock clock;
    HostConfig config;
    config.clock = &clock;
    config.screen = &screen;
    config.programFolder = folder;
    config.unwritableFolder = unwritable;
    config.sites = SiteAddresses::fromFile(folder + QLatin1Char('/') + config::files::sites());
    PelorixShell shell(config);
    Browser *shownBrowser = nullptr;
    ShownReport browserShown("browser-painted", [&shownBrowser] {
        return shownBrowser && shownBrowser->window().opacity() > 0;
    });
    if (qEnvironmentVariableIsSet("PELORIX_FIRST_PAINT")) {
        WindowLinks &links = shell.shell().links;
        links.handOverToCover = [handOver = links.handOverToCover] {
            handOver();
            reportTime("cover-shown");
        };
        // The browser's library loaded, and the first frame its window shows
        // in (its first step of the fade-in).
        links.browser = [load = links.browser, &browserShown, &shownBrowser, &screen,
                         first = true]() mutable {
            Browser *browser = load();
            if (browser && std::exchange(first, false)) {
                reportTime("browser-loaded");
                shownBrowser = browser;
                screen.installEventFilter(&browserShown);
            }
            return browser;
        };
    }
    screen.onEnd = [](int code) {
        // Transfers give up at once, while the event loops they run in are
        // still alive: the end never waits for a slow site.
        host::Http::stopTransfers();
        QCoreApplication::exit(code);
    };
    shell.start();
    const int code = QApplication::exec();
    host::Http::waitForTransfers(kEndBound);
    return code;
}
