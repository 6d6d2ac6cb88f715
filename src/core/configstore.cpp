#include "configstore.h"

#include "desktopicons.h"

#include "host/localfile.h"
#include "host/textcut.h"
#include "host/units.h"
#include "host/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace config {

namespace {
// Longer than any line of these formats, with room for blanks before it.
constexpr qint64 kMaxLineBytes = 1024;
} // namespace

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

int removeStrayTemporaries(const QString &programFolder)
{
    // Only what the system's own writer makes beside a file it writes,
    // recognised by the exact name it gives them; anything else there is
    // the user's (a "key.ini.backup" stays).
    QStringList written
            = {files::desktopWallpaper(),  files::lock(),  files::update(),      files::key(),
               files::serverInformation(), files::sites(), files::dailyPicture()};
    for (const DesktopIcon &icon : desktopIcons())
        written << files::icon(icon.file);
    int removed = 0;
    for (const QString &relative : written) {
        const QFileInfo target(programFolder + QLatin1Char('/') + relative);
        const QDir dir = target.dir();
        const QString name = target.fileName();
        for (const QFileInfo &f : dir.entryInfoList({name + QStringLiteral(".*")},
                                                    QDir::Files | QDir::Hidden | QDir::System)) {
            if (host::WholeFile::isTemporaryOf(f.fileName(), name)
                && QFile::remove(f.absoluteFilePath()))
                ++removed;
        }
    }
    return removed;
}

bool writeLine(const QString &path, const QString &text)
{
    // ASCII in practice; anything else is kept as UTF-8 rather than lost.
    return host::writeWhole(path, text.toUtf8() + QByteArrayLiteral("\r\n"));
}

QString readFirstLine(const QString &path)
{
    // Opened only if it is a regular file, without waiting on one that is
    // not (a FIFO would hold the screen until something wrote to it), and
    // read no further than a line of these formats can be.
    const std::unique_ptr<QFile> file = host::openLocal(QFile::encodeName(path));
    if (!file)
        return {};
    QByteArray line = file->readLine(kMaxLineBytes + 1);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    while (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString readFirstField(const QString &path)
{
    QString line = readFirstLine(path);
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma >= 0)
        line.truncate(comma);
    return line.trimmed();
}

std::optional<qint32> parseLeadingNumber(const QString &field)
{
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return host::toInt32(v);
}

std::optional<qint32> readLeadingNumber(const QString &path)
{
    return parseLeadingNumber(readFirstField(path));
}

namespace {
qint32 keyOf(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    return qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
}

QByteArray keyBytes(qint32 value)
{
    const auto u = quint32(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((u >> (8 * i)) & 0xff);
    return bytes;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr mode_t kOwnerOnlyMode = S_IRUSR | S_IWUSR;

// Writes the four bytes over the start of a regular file longer than
// them, keeping the rest without reading it. False when the file is not
// such a file (missing, shorter, or no regular file at all): it is then
// written whole.
bool writeKeyInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    bool done = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 4) {
        // One write of four bytes at the start: whole or not at all, even
        // if the writer is killed in the middle of it.
        done = ::pwrite(fd, bytes.constData(), 4, 0) == 4 && ::fsync(fd) == 0;
        if (done)
            ::fchmod(fd, kOwnerOnlyMode);
    }
    ::close(fd);
    return done;
}
} // namespace

qint32 readKey(const QString &path) { return readKeyChecked(path).value_or(kNoPassword); }

std::optional<qint32> readKeyChecked(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? std::optional<qint32>(kNoPassword) : std::nullopt;
    // Only a regular file is read, and only its four bytes: a FIFO, a
    // device or a folder in its place cannot be read as a key.
    const std::unique_ptr<QFile> file = host::openLocal(name);
    if (!file)
        return std::nullopt;
    const QByteArray bytes = file->read(4);
    if (bytes.size() < 4)
        return file->error() == QFileDevice::NoError ? std::optional<qint32>(kNoPassword)
                                                     : std::nullopt;
    return keyOf(bytes);
}

bool writeKey(const QString &path, qint32 value)
{
    const QByteArray bytes = keyBytes(value);
    if (writeKeyInPlace(path, bytes))
        return true;
    if (!host::writeWhole(path, bytes, kOwnerOnly))
        return false;
    QFile::setPermissions(path, kOwnerOnly);
    return true;
}

bool touchKey(const QString &path)
{
    if (fileExists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString formatIconPosition(double left, double top)
{
    return QStringLiteral("currX:%1| currY:%2\\")
            .arg(qint64(host::roundHalfEven(left)))
            .arg(qint64(host::roundHalfEven(top)));
}

std::optional<QPointF> parseIconPosition(const QString &line)
{
    using host::text::find;
    using host::text::sub;
    const int xTag = find(line, QStringLiteral("currX:"));
    const int xe = find(line, QStringLiteral("|"));
    const int yTag = find(line, QStringLiteral("currY:"));
    const int ye = find(line, QStringLiteral("\\"));
    if (xTag == 0 || xe == 0 || yTag == 0 || ye == 0)
        return std::nullopt;
    const int xs = xTag + 6;
    const int ys = yTag + 6;
    if (xe < xs || ye < ys)
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    // Positions are single precision in the icon layout.
    const float x = sub(line, xs, xe - xs).trimmed().toFloat(&okX);
    const float y = sub(line, ys, ye - ys).trimmed().toFloat(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(x, y);
}

} // namespace config
