#include "imagestore.h"

#include "assets.h"

Imagestore::Imagestore()
{
    static const char *const kNames[kCount] = {"close-button.png",    "close-button-hover.png",
                                               "minimize-button.png", "minimize-button-hover.png",
                                               "message-close.png",   "message-close-hover.png",
                                               "wallpaper-0.jpg",     "wallpaper-1.jpg",
                                               "switch-off.png",      "switch-on.png"};
    for (int i = 0; i < kCount; ++i)
        m_pixmaps[size_t(i)] = assets::pixmap(QString::fromLatin1(kNames[i]));
}

host::Picture Imagestore::picture(int position) const
{
    if (position < 1 || position > kCount)
        return {};
    return host::Picture::fromStore(m_pixmaps[size_t(position - 1)], position);
}

QSize Imagestore::size(int position) const
{
    if (position < 1 || position > kCount)
        return {};
    // The design size, also for a picture drawn at twice the pixels.
    return m_pixmaps[size_t(position - 1)].deviceIndependentSize().toSize();
}
