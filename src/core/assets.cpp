#include "assets.h"

#include <QPixmapCache>

namespace assets {

QPixmap pixmap(const QString &name)
{
    const QString key = QStringLiteral(":/assets/") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm.load(key);
    if (!pm.isNull())
        QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace assets
