/*
 * Holds the ten list pictures, decoding the small ones once in the constructor and the two
 * wallpapers only on demand. A wallpaper passes through up to three states: a decode started by
 * prepare() in m_prepared, a pixmap in m_shown once picture() asks for it, and nothing again once
 * no copy outside the store remains, which releaseUnshown() checks on every wallpaper request and
 * in releaseUnused(). size() gives design sizes without decoding any wallpaper.
 */
#include "imagestore.h"

#include "assets.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

const char *Imagestore::name(int position)
{
    static const char *const kNames[kCount] = {"close-button.png",    "close-button-hover.png",
                                               "minimize-button.png", "minimize-button-hover.png",
                                               "message-close.png",   "message-close-hover.png",
                                               "wallpaper-0.jpg",     "wallpaper-1.jpg",
                                               "switch-off.png",      "switch-on.png"};
    // Positions run from 1 to kCount; callers check the range first, as picture() and size() do.
    return kNames[position - 1];
}

Imagestore::Imagestore()
{
    // The wallpapers, positions 7 and 8, stay null here and are loaded by picture().
    for (int i = 1; i <= kCount; ++i) {
        if (!isWallpaper(i))
            m_pixmaps[size_t(i - 1)] = assets::pixmap(QString::fromLatin1(name(i)));
    }
}

host::Picture Imagestore::picture(int position) const
{
    if (position < 1 || position > kCount)
        return {};
    const size_t i = size_t(position - 1);
    if (!isWallpaper(position))
        return host::Picture::fromStore(m_pixmaps[i], position);
    // This runs before the lookup, so if the wallpaper asked for is held only here, it is dropped
    // and then decoded again below.
    releaseUnshown();
    // The cover and the desktop showing the same wallpaper share one copy.
    if (m_shown[i].isNull() && m_prepared[i].isValid())
        m_shown[i] = QPixmap::fromImage(std::exchange(m_prepared[i], {}).result());
    if (m_shown[i].isNull())
        m_shown[i] = assets::pixmap(QString::fromLatin1(name(position)));
    return host::Picture::fromStore(m_shown[i], position);
}

void Imagestore::prepare(StoreImage image)
{
    const size_t i = size_t(image) - 1;
    if (!isWallpaper(int(image)) || !m_shown[i].isNull() || m_prepared[i].isValid())
        return;
    // The file name and the pixel choice are taken on the calling thread; only the decode runs on
    // the pool.
    m_prepared[i] = QtConcurrent::run(
            [file = QString::fromLatin1(name(int(image))), twice = assets::wantsDoublePixels()] {
                return assets::image(file, twice);
            });
}

void Imagestore::releaseUnshown() const
{
    // A copy held here alone is shown nowhere.
    for (QPixmap &p : m_shown) {
        if (!p.isNull() && p.isDetached())
            p = QPixmap();
    }
}

void Imagestore::releaseUnused() const
{
    releaseUnshown();
    // Any prepared decode that picture() has not yet taken is dropped with its future.
    m_prepared = {};
}

QSize Imagestore::size(int position) const
{
    if (position < 1 || position > kCount)
        return {};
    if (isWallpaper(position)) {
        // Read from the file's header: the design size, without decoding.
        return QImageReader(QStringLiteral(":/assets/") + QString::fromLatin1(name(position)))
                .size();
    }
    // The design size, also for a picture drawn at twice the pixels.
    return m_pixmaps[size_t(position - 1)].deviceIndependentSize().toSize();
}
