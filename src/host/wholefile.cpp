/*
 * Writes a file's new content into a temporary in the same folder, then syncs it to disk and
 * renames it over the target, so readers see either the old content or all of the new. open() must
 * come first. write() may follow any number of times and remembers any failure. commit() refuses
 * once anything has failed. writeWhole chains the three for a single buffer.
 */
#include "wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

namespace host {

namespace {
const QString kMarker = QStringLiteral(".pelorix-write-");
constexpr QFileDevice::Permissions kDefault = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
} // namespace

WholeFile::WholeFile(QString path)
    : m_path(std::move(path))
{
}

WholeFile::~WholeFile() = default;

QString WholeFile::temporaryTemplate(const QString &fileName)
{
    return fileName + kMarker + QStringLiteral("XXXXXX");
}

bool WholeFile::isTemporaryOf(const QString &name, const QString &fileName)
{
    // Exactly six letters or digits after the marker; a name with anything more is not taken for a
    // temporary.
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString prefix = fileName + kMarker;
    return name.startsWith(prefix) && suffix.match(name.mid(prefix.size())).hasMatch();
}

bool WholeFile::open(std::optional<QFileDevice::Permissions> permissions)
{
    const QFileInfo target(m_path);
    // The temporary sits in the target's folder, so the rename stays within one file system.
    m_file = std::make_unique<QTemporaryFile>(target.absolutePath() + QLatin1Char('/')
                                              + temporaryTemplate(target.fileName()));
    if (!m_file->open()) {
        m_failed = true;
        return false;
    }
    QFileDevice::Permissions perms = kDefault;
    if (permissions)
        perms = *permissions;
    else if (target.exists() && !target.isSymLink())
        perms = QFile::permissions(m_path);
    m_file->setPermissions(perms);
    return true;
}

bool WholeFile::write(const char *data, qint64 size)
{
    if (!m_file || m_failed)
        return false;
    // A short write sets m_failed, so every later write() and commit() fails.
    if (m_file->write(data, size) != size)
        m_failed = true;
    return !m_failed;
}

bool WholeFile::commit()
{
    // fsync comes before rename, so the new bytes are on disk before the name points at them.
    if (!m_file || m_failed || !m_file->flush() || ::fsync(m_file->handle()) != 0)
        return false;
    const QByteArray from = QFile::encodeName(m_file->fileName());
    const QByteArray to = QFile::encodeName(m_path);
    m_file->close();
    // rename() replaces the old file in one step, a link at the name too.
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    // Auto-removal is turned off only after a successful rename; on any earlier return the
    // QTemporaryFile deletes the temporary when this object is destroyed.
    m_file->setAutoRemove(false);
    return true;
}

bool writeWhole(const QString &path, const QByteArray &bytes,
                std::optional<QFileDevice::Permissions> permissions)
{
    WholeFile file(path);
    // Each step runs only if the one before it succeeded.
    return file.open(permissions) && file.write(bytes) && file.commit();
}

} // namespace host
