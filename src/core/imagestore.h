#pragma once

#include "host/picture.h"

#include <array>

// The ten pictures of the service window's image list, addressed by 1-based
// position: button highlights, the two built-in wallpapers, the switches.
// The small ones are kept; a wallpaper is decoded when asked for and kept
// only while something shows it.
class Imagestore final
{
public:
    static constexpr int kCount = 10;
    Imagestore();
    Q_DISABLE_COPY_MOVE(Imagestore)

    // An invalid position gives a null picture.
    host::Picture picture(int position) const;
    QSize size(int position) const;
    // Drops the wallpapers nothing shows any more; call after replacing one.
    void releaseUnused() const;

private:
    static bool isWallpaper(int position) { return position == 7 || position == 8; }
    static const char *name(int position);
    std::array<QPixmap, kCount> m_pixmaps;
    mutable std::array<QPixmap, kCount> m_shown; // wallpapers while shown
};
