#pragma once

#include "host/picture.h"

#include <QFuture>
#include <QImage>

#include <array>

// The ten pictures of the service window's image list, addressed by 1-based
// position: button highlights, the two built-in wallpapers, the switches.
// The small ones are kept; a wallpaper is decoded when asked for and kept
// only while something shows it.
// The image store's positions by name.
enum class StoreImage : int {
    Close = 1,
    CloseHighlight = 2,
    Minimize = 3,
    MinimizeHighlight = 4,
    MessageClose = 5,
    MessageCloseHighlight = 6,
    Wallpaper0 = 7, // the built-in wallpaper of choice 0
    Wallpaper1 = 8, // of choice 1
    SwitchOff = 9,
    SwitchOn = 10,
};

class Imagestore final
{
public:
    static constexpr int kCount = 10;
    Imagestore();
    Q_DISABLE_COPY_MOVE(Imagestore)

    // An invalid position gives a null picture.
    host::Picture picture(int position) const;
    host::Picture picture(StoreImage image) const { return picture(int(image)); }
    // The built-in wallpaper of a wallpaper choice (0 or 1).
    static StoreImage wallpaper(int choice)
    {
        return choice == 0 ? StoreImage::Wallpaper0 : StoreImage::Wallpaper1;
    }
    static bool isBuiltInWallpaper(const host::Picture &picture)
    {
        return picture.storeIndex == int(StoreImage::Wallpaper0)
                || picture.storeIndex == int(StoreImage::Wallpaper1);
    }
    // A switch's picture.
    host::Picture switchPicture(bool on) const
    {
        return picture(on ? StoreImage::SwitchOn : StoreImage::SwitchOff);
    }
    QSize size(int position) const;
    // Starts decoding a wallpaper beside the screen, for a picture() asked
    // for a moment later; that call then waits at most for what is left of
    // the decode instead of decoding on the screen's thread.
    void prepare(StoreImage image);
    // Drops the wallpapers nothing shows any more, and those prepared but
    // never asked for; call after replacing one.
    void releaseUnused() const;

private:
    static bool isWallpaper(int position) { return position == 7 || position == 8; }
    void releaseUnshown() const;
    static const char *name(int position);
    std::array<QPixmap, kCount> m_pixmaps;
    mutable std::array<QPixmap, kCount> m_shown; // wallpapers while shown
    mutable std::array<QFuture<QImage>, kCount> m_prepared;
};
