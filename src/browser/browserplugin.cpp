#include "browserplugin.h"

#include "browserwindow.h"

#include "core/shell.h"
#include "host/clock.h"
#include "webprocess.h"

#include <QCoreApplication>
#include <QFileInfo>

std::unique_ptr<Browser> BrowserLibrary::create(Shell &shell)
{
    // The engine's program stands beside this library.
    QString folder = shell.config().libraryFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    const QFileInfo engine(folder + QStringLiteral("/pelorix-web"));
    if (!engine.isExecutable())
        return nullptr;
    host::WebProcess::setProgram(engine.absoluteFilePath());
    // The engine's answers are timed on the shell's clock.
    host::WebProcess::setClock(&shell.clock());
    return std::make_unique<BrowserWindow>(shell);
}
