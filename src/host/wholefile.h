#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <memory>
#include <optional>

class QTemporaryFile;

namespace host {

// A file written whole or not at all: the bytes go into a temporary beside
// it, "<name>.pelorix-write-XXXXXX" (six letters or digits), which is flushed
// to the disk and then renamed over the file. An interrupted write leaves
// the old file as it was, and at most a temporary of exactly that name.
class WholeFile final
{
public:
    explicit WholeFile(QString path);
    ~WholeFile();
    Q_DISABLE_COPY_MOVE(WholeFile)

    // The permissions the file gets; by default those of the file it
    // replaces, or read-write for its owner and readable by others.
    bool open(std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Puts the file in place; false (and nothing replaced) on any failure.
    bool commit();

    // The temporary's name for a file of that name.
    static QString temporaryTemplate(const QString &fileName);
    // Whether name is a temporary this class makes for a file of that name.
    static bool isTemporaryOf(const QString &name, const QString &fileName);

private:
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_failed = false;
};

// The bytes as the whole new content of the file.
bool writeWhole(const QString &path, const QByteArray &bytes,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace host
