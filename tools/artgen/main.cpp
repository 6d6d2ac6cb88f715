// Draws every picture the windows carry and writes them to a folder, from
// which the build compiles them in with the Qt resource system:
//   pelorix-artgen OUTDIR
// or the program's icons for menus, as pelorix-os-SIZE.png:
//   pelorix-artgen --icons OUTDIR
// The drawing is deterministic, so the same sources give the same pictures.
#include "artwork.h"
#include "artwork_p.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <functional>

// Writes files only: the exit code is 0 when all are written and 1 at the first file that cannot
// be saved, leaving earlier ones in place.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Icons need the flag plus a folder: with only "--icons", argc is 2, so icons is false and
    // "--icons" itself becomes the output folder.
    const bool icons = argc > 2 && qstrcmp(argv[1], "--icons") == 0;
    // The folder is always the last argument, so arguments between the first and the last are
    // ignored; with none at all, "assets".
    const QString out
            = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]) : QStringLiteral("assets");
    // The result is not checked; a folder that cannot be made shows up as the first failed save.
    QDir().mkpath(out);
    if (icons) {
        // Every icon is drawn afresh at its size, 48, 128 and 256 pixels.
        for (const int size : {48, 128, 256}) {
            const QString path = QDir(out).filePath(QStringLiteral("pelorix-os-%1.png").arg(size));
            if (!artwork::appIcon(size).save(path, "PNG")) {
                QTextStream(stderr) << "cannot write " << path << '\n';
                return 1;
            }
        }
        return 0;
    }
    // The extension of name decides the file format, and draw is called once for each scale it is
    // written at.
    struct Asset
    {
        const char *name;
        std::function<QImage()> draw;
        // Also drawn at twice the pixels, as name@2x, for screens drawn at
        // twice the ratio; the 4208-pixel landscape is large enough as it is.
        bool twice = true;
    };
    using namespace artwork;
    // Files are written in this order; every entry keeps twice except the weather background.
    const Asset assets[] = {
            {"close-button.png", [] { return closeButton(false); }},
            {"close-button-hover.png", [] { return closeButton(true); }},
            {"minimize-button.png", [] { return minimizeButton(false); }},
            {"minimize-button-hover.png", [] { return minimizeButton(true); }},
            {"message-close.png", [] { return thinCross(QColor(60, 60, 60)); }},
            {"message-close-hover.png", [] { return thinCross(QColor(232, 60, 50)); }},
            {"confirm-ring.png", [] { return confirmRing(); }},
            {"cancel-sign.png", [] { return cancelSign(); }},
            {"play-triangle.png", [] { return playTriangle(); }},
            {"switch-off.png", [] { return switchPicture(false); }},
            {"switch-on.png", [] { return switchPicture(true); }},
            {"wallpaper-0.jpg", [] { return wallpaper(0); }},
            {"wallpaper-1.jpg", [] { return wallpaper(1); }},
            {"desktop-design.jpg", [] { return desktopDesign(); }},
            {"menu-glyph.png", [] { return menuGlyph(); }},
            {"icon-anime.png", [] { return desktopIcon(0); }},
            {"icon-store.png", [] { return desktopIcon(1); }},
            {"icon-weather.png", [] { return desktopIcon(2); }},
            {"login-key.png", [] { return loginKey(); }},
            {"padlock.png", [] { return padlock(); }},
            {"power.png", [] { return powerSymbol(); }},
            {"dock-video.png", [] { return dockIcon(0); }},
            {"dock-browser.png", [] { return dockIcon(1); }},
            {"dock-settings.png", [] { return dockIcon(2); }},
            {"dock-files.png", [] { return dockIcon(3); }},
            {"context-menu.jpg", [] { return contextMenuBackground(); }},
            {"numeral-three.png", [] { return numeralThree(); }},
            {"thumbnail-0.png", [] { return wallpaperThumbnail(0); }},
            {"thumbnail-1.png", [] { return wallpaperThumbnail(1); }},
            {"update-icon.png", [] { return updateIcon(); }},
            {"film.png", [] { return filmIcon(); }},
            {"refresh.png", [] { return refreshIcon(); }},
            {"close-tab.png", [] { return closeTabIcon(); }},
            {"sidebar-icon.png", [] { return sidebarIcon(); }},
            {"banner-0.jpg", [] { return storeBanner(0); }},
            {"banner-1.jpg", [] { return storeBanner(1); }},
            {"banner-2.jpg", [] { return storeBanner(2); }},
            {"anime-background.jpg", [] { return animeBackground(); }},
            {"weather-background.jpg", [] { return weatherBackground(); }, false},
    };
    // The whole table is written at scale 1 before any at scale 2, and setScale runs before each
    // pass's first draw.
    for (const int scale : {1, 2}) {
        detail::setScale(scale);
        for (const Asset &a : assets) {
            if (scale == 2 && !a.twice)
                continue;
            QString name = QString::fromLatin1(a.name);
            // Checked on the plain name, before "@2x" goes in front of the extension.
            const bool jpeg = name.endsWith(QLatin1String(".jpg"));
            if (scale == 2)
                name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
            const QString path = QDir(out).filePath(name);
            // JPEG is saved at quality 92; -1 leaves PNG at the writer's default.
            if (!a.draw().save(path, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
                QTextStream(stderr) << "cannot write " << path << '\n';
                return 1;
            }
        }
    }
    return 0;
}
