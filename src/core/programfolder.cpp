#include "programfolder.h"

#include "configstore.h"

#include "host/wholefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace programfolder {

namespace {

const QString kFolderName = QStringLiteral("pelorix-os");
// What filled the folder last; a different version fills it in again.
const QString kStampName = QStringLiteral(".shipped-version");

bool writable(const QString &folder, const Environment &environment)
{
    if (environment.writable)
        return environment.writable(folder);
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString perUserFolder(const Environment &environment)
{
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    QString base = environment.xdgDataHome;
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = environment.home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QLatin1Char('/') + kFolderName);
}

// Copies through a temporary beside the target, renamed into place only
// when whole: an interrupted copy leaves no half file that would count as
// present from then on (the boot removes such strays).
bool copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    host::WholeFile target(to);
    const bool key = to.endsWith(QLatin1String("/key.ini"));
    if (!target.open(key ? std::optional(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         : std::nullopt))
        return false;
    char buffer[64 * 1024];
    for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;) {
        if (!target.write(buffer, n))
            return false;
    }
    return !source.error() && target.commit();
}

} // namespace

QStringList userFolders()
{
    return {config::files::folder(), QStringLiteral("壁纸"), QStringLiteral("User")};
}

Folders choose(const QString &executableFolder, const Environment &environment)
{
    const QString exe = QDir::cleanPath(executableFolder);
    const QString share = QDir::cleanPath(exe + QStringLiteral("/../../share/") + kFolderName);
    const bool ownFiles = QFileInfo(exe + QLatin1Char('/') + config::files::folder()).isDir();
    // Installed: the program beside no files of its own, its shipped files
    // under <prefix>/share. Never written, whoever runs it.
    if (!ownFiles && QFileInfo(share + QLatin1Char('/') + config::files::folder()).isDir())
        return {share, perUserFolder(environment), true};
    if (writable(exe, environment))
        return {exe, exe, false};
    // A copy on a read-only medium: its files, the user's folder.
    return {exe, perUserFolder(environment), true};
}

bool usable(const QString &working, const Environment &environment)
{
    return QDir().mkpath(working) && writable(working, environment);
}

FillResult fillIn(const QString &shipped, const QString &working, const QString &version)
{
    FillResult result;
    const QString stamp = working + QLatin1Char('/') + kStampName;
    const QString folders[] = {config::files::folder() + QStringLiteral("/Application"),
                               QStringLiteral("壁纸"), QStringLiteral("User")};
    for (const QString &folder : folders)
        QDir().mkpath(working + QLatin1Char('/') + folder);
    if (config::readFirstLine(stamp) == version) {
        result.skipped = true;
        return result;
    }
    const auto copyIfMissing = [&](const QString &relative) {
        const QString target = working + QLatin1Char('/') + relative;
        // Anything there, even a broken link or a folder, is the user's.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            return;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (copyWhole(shipped + QLatin1Char('/') + relative, target))
            ++result.copied;
        else
            ++result.failed;
    };
    const QDir from(shipped);
    for (const QString &folder : userFolders()) {
        QDirIterator it(shipped + QLatin1Char('/') + folder,
                        QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            copyIfMissing(from.relativeFilePath(it.next()));
    }
    // Only a complete fill is recorded, so a failed one is tried again.
    if (result.failed == 0 && QFileInfo(shipped).isDir())
        config::writeLine(stamp, version);
    return result;
}

} // namespace programfolder
