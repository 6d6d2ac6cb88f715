/*
 * Decodes pictures. isPicture tests bytes by decoding them in full. fromFile turns its path into
 * bytes and goes through fromLocalPath, which opens the file by those bytes and reads it with its
 * stored orientation applied.
 */
#include "picture.h"

#include "localfile.h"

#include <QFile>
#include <QImageReader>

namespace host {

bool isPicture(const QByteArray &bytes)
{
    return !bytes.isEmpty() && !QImage::fromData(bytes).isNull();
}

Picture Picture::fromFile(const QString &path) { return fromLocalPath(QFile::encodeName(path)); }

Picture Picture::fromLocalPath(const QByteArray &path)
{
    const std::unique_ptr<QFile> file = openLocal(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    // Guard against absurd sizes in a corrupt or hostile header.
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // The path is kept as decoded text, and storeIndex 0 marks the picture as not from the image
    // store.
    return {QPixmap::fromImage(image), 0, QFile::decodeName(path)};
}

} // namespace host
