#include "browserplugin.h"

#include "browserwindow.h"

#include "host/language.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <utility>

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

void dropIdleZygotes()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        addEngineSwitch("--no-zygote");
}

// The engine speaks Chinese like the rest of the system: Qt's texts of its
// menu from the translation catalogue, Chromium's own from its locale files.
void speakChinese()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    host::installChineseTranslation(QStringLiteral("qtwebengine"));
    addEngineSwitch("--lang", "zh-CN");
}

} // namespace

std::unique_ptr<Browser> BrowserLibrary::create(Shell &shell)
{
    ensureShareContext();
    dropIdleZygotes();
    speakChinese();
    return std::make_unique<BrowserWindow>(shell);
}
