#include "configstore.h"

#include "desktopicons.h"

#include "host/textcut.h"
#include "host/units.h"
#include "host/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDir>

namespace config {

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine(64 * 1024);
    while (line.endsWith('\n') || line.endsWith('\r'))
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

qint32 readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoPassword;
    const QByteArray bytes = file.read(4);
    if (bytes.size() < 4)
        return kNoPassword;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    return qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
}

std::optional<qint32> readKeyChecked(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return kNoPassword;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(4);
    if (bytes.size() < 4)
        return file.error() == QFileDevice::NoError ? std::optional<qint32>(kNoPassword)
                                                    : std::nullopt;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    return qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
}

bool writeKey(const QString &path, qint32 value)
{
    QByteArray content;
    {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly))
            content = old.readAll();
    }
    if (content.size() < 4)
        content.resize(4);
    const auto u = quint32(value);
    content[0] = char(u & 0xff);
    content[1] = char((u >> 8) & 0xff);
    content[2] = char((u >> 16) & 0xff);
    content[3] = char((u >> 24) & 0xff);
    constexpr QFileDevice::Permissions kOwnerOnly
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!host::writeWhole(path, content, kOwnerOnly))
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
