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
    if (!pm.isNull())
        QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace assets
