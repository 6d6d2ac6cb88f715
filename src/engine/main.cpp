// The web engine of the shell's browser, in a process of its own: the shell
// starts it when the browser opens and closes its input when the browser
// closes, and with it end the engine's helper processes, which Chromium
// keeps for as long as the engine lives in a process. Pages are drawn off
// any screen into frames the shell maps and shows as its browser window's
// content; the shell sends the input.
//
// Usage: pelorix-web WIDTHxHEIGHT RATIO   (the shell's screen, in pixels, and
// its device-pixel ratio)
#include "engine.h"

#include "host/language.h"

#include <QApplication>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFrameFd = 3;

// Adds a switch to those the engine reads when it starts, unless the user's
// environment already sets that switch.
void addEngineSwitch(const QByteArray &name, const QByteArray &value = {})
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(name))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += value.isEmpty() ? name : name + '=' + value;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// Qt's platform that draws off any screen, with one screen the size and
// ratio of the shell's, so that pages lay out their menus and lists for the
// screen they are shown on.
bool offscreenLike(QTemporaryFile &config, const char *size, const char *ratio)
{
    int w = 0, h = 0;
    double r = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) != 2 || std::sscanf(ratio, "%lf", &r) != 1 || w <= 0
        || h <= 0 || !(r > 0) || r > 8)
        return false;
    if (!config.open())
        return false;
    config.write(QStringLiteral("{ \"synchronousWindowSystemEvents\": true, "
                                "\"windowFrameMargins\": false, \"screens\": [ { \"name\": "
                                "\"pelorix\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": %3 } ] }")
                         .arg(w / r)
                         .arg(h / r)
                         .arg(r)
                         .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    return true;
}

// Drawing off any screen is the point: the engine's report that it found
// no graphics to draw with, and the platform's that it cannot raise a menu
// or grab the keyboard for one, say nothing the user could act on.
QtMessageHandler g_next = nullptr;

void quieter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QStringList expected{QStringLiteral("No suitable graphics backend found"),
                                      QStringLiteral("This plugin does not support raise()"),
                                      QStringLiteral("This plugin does not support grabbing the "
                                                     "keyboard")};
    if (qstrcmp(context.category, "qt.webenginecontext") == 0
        || expected.contains(message.trimmed()))
        return;
    if (g_next)
        g_next(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTHxHEIGHT RATIO\n", argv[0]);
        return 2;
    }
    // The frames' memory goes to the shell over the socket it gave as
    // descriptor 3, which no helper of the engine's may inherit.
    struct stat frames = {};
    if (fstat(kFrameFd, &frames) != 0 || !S_ISSOCK(frames.st_mode)) {
        std::fprintf(stderr, "%s: no frame socket on descriptor %d\n", argv[0], kFrameFd);
        return 2;
    }
    fcntl(kFrameFd, F_SETFD, FD_CLOEXEC);
    // The protocol has standard output to itself: whatever a library prints
    // goes to standard error instead.
    const int output = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTemporaryFile config;
    if (output < 0 || !offscreenLike(config, argv[1], argv[2])) {
        std::fprintf(stderr, "%s: bad screen %s %s\n", argv[0], argv[1], argv[2]);
        return 2;
    }
    g_next = qInstallMessageHandler(quieter);
    qunsetenv("QT_SCALE_FACTOR");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The engine refuses to start as root with its sandbox on; there it has
    // no zygotes either, which would serve no purpose.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        addEngineSwitch("--no-zygote");
    }
    // The engine speaks Chinese like the rest of the system: Qt's texts of
    // its menu from the translation catalogue, Chromium's own from its
    // locale files.
    addEngineSwitch("--lang", "zh-CN");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The shell decides when the engine ends (it closes the engine's input),
    // not the number of views open at a moment.
    QApplication::setQuitOnLastWindowClosed(false);
    config.remove();
    host::installChineseTranslation(QStringLiteral("qtwebengine"));
    Engine engine(output, kFrameFd);
    return app.exec();
}
