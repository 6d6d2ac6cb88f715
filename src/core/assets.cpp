#include "assets.h"

#include <QGuiApplication>
#include <QPixmapCache>

namespace assets {

// A picture at twice the pixels keeps its design size on the screen.
bool wantsDoublePixels() { return qApp && qApp->devicePixelRatio() > 1.0; }

QImage image(const QString &name, bool doublePixels)
{
    const QString key = QStringLiteral(":/assets/") + name;
    QImage image;
    if (doublePixels) {
        QString twice = key;
        twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        if (image.load(twice))
            image.setDevicePixelRatio(2.0);
    }
    if (image.isNull())
        image.load(key);
    return image;
}

QPixmap pixmap(const QString &name)
{
    const QString key = QStringLiteral(":/assets/") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = QPixmap::fromImage(image(name, wantsDoublePixels()));
    // Small pictures are shared from the cache; a large one (a wallpaper,
    // a window's background) is decoded for the one who shows it and freed
    // with it.
    constexpr qint64 kLargestCached = 512 * 1024;
    if (!pm.isNull() && qint64(pm.width()) * pm.height() * 4 <= kLargestCached)
        QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace assets
