#include "browserplugin.h"

#include "browserwindow.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Exported by Qt GUI; what Qt::AA_ShareOpenGLContexts does at start-up.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The web engine reads the format of the application's shared OpenGL
// context when it starts, and fails without one. The program does not make
// one at start (it would cost every run an OpenGL context); the library
// makes it here, the first time the browser is needed.
void ensureShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

// Chromium keeps two zygote processes for as long as the engine lives in
// this process, even with no page open. Without its sandbox (run as root,
// where it cannot start) the zygotes serve no purpose: renderers are then
// started directly and end with their last page, so closing the browser
// leaves no engine process behind.
void dropIdleZygotes()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--no-zygote"))
        return;
    flags += flags.isEmpty() ? "--no-zygote" : " --no-zygote";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace

std::unique_ptr<Browser> BrowserLibrary::create(Shell &shell)
{
    ensureShareContext();
    dropIdleZygotes();
    return std::make_unique<BrowserWindow>(shell);
}
