#include "picture.h"

#include <QImageReader>

namespace host {

bool isPicture(const QByteArray &bytes)
{
    return !bytes.isEmpty() && !QImage::fromData(bytes).isNull();
}

Picture Picture::fromFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Guard against absurd sizes in a corrupt or hostile header.
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return {QPixmap::fromImage(image), 0, path};
}

} // namespace host
