#include "assets.h"

#include <QGuiApplication>
#include <QPixmapCache>

namespace assets {

namespace {

// On a screen drawn at more than one device pixel per design pixel the
// pictures come from their versions drawn at twice the pixels; they keep
// their design size on the screen.
bool wantsDoublePixels() { return qApp && qApp->devicePixelRatio() > 1.0; }

} // namespace

QPixmap pixmap(const QString &name)
{
    const QString key = QStringLiteral(":/assets/") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    if (wantsDoublePixels()) {
        QString twice = key;
        twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        if (pm.load(twice))
            pm.setDevicePixelRatio(2.0);
    }
    if (pm.isNull())
        pm.load(key);
    // Small pictures are shared from the cache; a large one (a wallpaper,
    // a window's background) is decoded for the one who shows it and freed
    // with it.
    constexpr qint64 kLargestCached = 512 * 1024;
    if (!pm.isNull() && qint64(pm.width()) * pm.height() * 4 <= kLargestCached)
        QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace assets
