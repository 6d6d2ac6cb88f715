#include "softwaredrawing.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace host {

namespace {

// No client buffer integration goes by this name: Qt's Wayland platform
// then draws every window into shared memory without touching EGL.
constexpr char kNoIntegration[] = "none";

QtMessageHandler g_next = nullptr;

void dropOurOwnChoice(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.qpa.wayland") == 0
        && (text.startsWith(QLatin1String("Failed to load client buffer integration"))
            || text.startsWith(QLatin1String("Available client buffer integrations"))))
        return;
    if (g_next)
        g_next(type, context, text);
}

} // namespace

void keepOpenGLOut()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", kNoIntegration);
        g_next = qInstallMessageHandler(dropOurOwnChoice);
    }
}

} // namespace host
