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

// Settings of the process that must be in place before Qt starts.
void prepareProcess()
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
}

struct Folder
{
    QString working;
    // The user's folder, when it could not be made or written: the boot
    // stops with a notice that names it.
    QString unwritable;
};

// A build tree or a portable copy works in place; an installed program
// works in the user's own folder, filled from what it ships.
Folder chooseFolder(const char *argv0)
{
    const programfolder::Environment environment{
            qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(), {}};
    const programfolder::Folders folders = programfolder::choose(programFolder(argv0), environment);
    Folder chosen{folders.working, {}};
    if (folders.perUser) {
        if (programfolder::usable(folders.working, environment))
            programfolder::fillIn(folders.shipped, folders.working,
                                  QString::fromLatin1(kPelorixVersion));
        else
            chosen.unwritable = folders.working;
    }
    host::useFontConfig(folders.shipped + QStringLiteral("/fonts"));
    return chosen;
}

// A large screen draws at a higher device-pixel ratio, so the windows keep
// their intended size instead of shrinking to a quarter on 4K. Qt fixes the
// ratio when the application starts: the X server (or the compositor) is
// asked for the screen first. Returns whether it could be asked.
bool chooseScaleBeforeStart()
{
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
    return early.has_value();
}

// The moments the start-up benchmarks and checks look for, on standard
// error, after the first paint: the cover, the browser's library and its
// first frame.
class StartReports final
{
public:
    StartReports(host::Screen &screen, PelorixShell &shell)
        : m_screen(screen)
        , m_browserShown("browser-painted",
                         [this] { return m_browser && m_browser->window().opacity() > 0; })
    {
        WindowLinks &links = shell.shell().links;
        links.handOverToCover = [handOver = links.handOverToCover] {
            handOver();
            reportTime("cover-shown");
        };
        // The browser's library loaded, and the first frame its window shows
        // in (its first step of the fade-in).
        links.browser = [this, load = links.browser, first = true]() mutable {
            Browser *browser = load();
            if (browser && std::exchange(first, false)) {
                reportTime("browser-loaded");
                m_browser = browser;
                m_screen.installEventFilter(&m_browserShown);
            }
            return browser;
        };
    }
    Q_DISABLE_COPY_MOVE(StartReports)

private:
    host::Screen &m_screen;
    Browser *m_browser = nullptr;
    ShownReport m_browserShown;
};

} // namespace

int main(int argc, char *argv[])
{
    prepareProcess();
    const Folder folder = chooseFolder(argv[0]);
    const bool scaleChosen = chooseScaleBeforeStart();
    QApplication app(argc, argv);
    // Where the screen could not be asked before, it is known only now: on
    // such a screen the program starts once more with the factor, before it
    // has shown anything.
    if (const double scale
        = scaleChosen ? 1.0 : host::displayScale(QGuiApplication::primaryScreen());
        scale != 1.0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        execv("/proc/self/exe", argv);
    }
    QApplication::setApplicationName(QStringLiteral("PelorixOS"));
    host::installFontSubstitutions();
    host::installChineseTranslation(QStringLiteral("qtbase"));
    QApplication::setFont(host::designFont(QStringLiteral("微软雅黑"), 9));

    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    host::Screen screen(geometry.size());
    screen.setWindowTitle(QStringLiteral("Pelorix OS"));
    // Without a window manager showFullScreen() alone leaves 640 x 480.
    screen.setGeometry(geometry);
    const bool reported = qEnvironmentVariableIsSet("PELORIX_FIRST_PAINT");
    if (reported) {
        // Windows that paint every pixel leave the screen itself unpainted:
        // the first repaint of anything on it counts.
        screen.onFramePainted = [done = false]() mutable {
            if (!std::exchange(done, true))
                reportTime("first-paint");
        };
    }
    screen.showFullScreen();

    host::RealClock clock;
    HostConfig config;
    config.clock = &clock;
    config.screen = &screen;
    config.programFolder = folder.working;
    config.unwritableFolder = folder.unwritable;
    config.sites
            = SiteAddresses::fromFile(folder.working + QLatin1Char('/') + config::files::sites());
    PelorixShell shell(config);
    std::unique_ptr<StartReports> reports;
    if (reported)
        reports = std::make_unique<StartReports>(screen, shell);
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
