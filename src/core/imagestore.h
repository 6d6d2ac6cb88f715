#pragma once

#include "host/picture.h"

#include <array>

// The ten pictures of the service window's image list, addressed by 1-based
// position: button highlights, the two built-in wallpapers, the switches.
class Imagestore final
{
public:
    static constexpr int kCount = 10;
    Imagestore();
    Q_DISABLE_COPY_MOVE(Imagestore)

    // An invalid position gives a null picture.
    host::Picture picture(int position) const;
    QSize size(int position) const;

private:
    std::array<QPixmap, kCount> m_pixmaps;
};
