#include "imagestore.h"

#include "artwork.h"

Imagestore::Imagestore()
{
    m_pixmaps[0] = QPixmap::fromImage(artwork::closeButton(false));
    m_pixmaps[1] = QPixmap::fromImage(artwork::closeButton(true));
    m_pixmaps[2] = QPixmap::fromImage(artwork::minimizeButton(false));
    m_pixmaps[3] = QPixmap::fromImage(artwork::minimizeButton(true));
    m_pixmaps[4] = QPixmap::fromImage(artwork::thinCross(QColor(60, 60, 60)));
    m_pixmaps[5] = QPixmap::fromImage(artwork::thinCross(QColor(232, 60, 50)));
    m_pixmaps[6] = QPixmap::fromImage(artwork::wallpaper(0));
    m_pixmaps[7] = QPixmap::fromImage(artwork::wallpaper(1));
    m_pixmaps[8] = QPixmap::fromImage(artwork::switchPicture(false));
    m_pixmaps[9] = QPixmap::fromImage(artwork::switchPicture(true));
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
    return m_pixmaps[size_t(position - 1)].size();
}
