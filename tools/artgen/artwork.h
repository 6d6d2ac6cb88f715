#pragma once

#include <QImage>

// The pictures the windows carry, drawn from code so they can be changed and
// rebuilt, and so every size is exact.
namespace artwork {

QImage closeButton(bool highlighted); // 32 x 32 red circle, cross when highlighted
QImage minimizeButton(bool highlighted); // 32 x 32 yellow circle, minus when highlighted
QImage thinCross(const QColor &color); // 32 x 32 cross of the message window
QImage confirmRing(); // 64 x 64 blue ring
QImage cancelSign(); // 64 x 64 red no-entry sign
QImage playTriangle(); // 26 x 26 grey play triangle
QImage switchPicture(bool on); // 64 x 64
QImage wallpaper(int which);
QImage desktopDesign(); // 1920 x 1080 calm gradient under the wallpaper // 1920 x 1080, 0 or 1
QImage menuGlyph(); // 32 x 32 three lines
QImage desktopIcon(int which); // 72 x 72: 0 anime TV, 1 store bag, 2 weather
QImage loginKey(); // 32 x 32 green disc with a white arrow
QImage padlock(); // 32 x 32
QImage powerSymbol(); // 32 x 32
QImage dockIcon(int which); // 64 x 64: 0 video, 1 browser, 2 settings, 3 files
QImage contextMenuBackground(); // 668 x 376 blurred grey-blue gradient
QImage numeralThree(); // 400 x 300 large numeral 3 on white
QImage wallpaperThumbnail(int which); // 200 x 112
QImage updateIcon(); // 64 x 64
QImage filmIcon(); // 48 x 48 document with a blue play triangle
QImage refreshIcon(); // 32 x 32 circular arrow
QImage closeTabIcon(); // 32 x 32 cross
QImage sidebarIcon(); // 64 x 64 calendar
QImage storeBanner(int which); // 501 x 160, 0..2
QImage animeBackground(); // 780 x 585
QImage weatherBackground(); // 4208 x 2368 landscape
// The program's own icon for menus and launchers, size x size pixels: a
// compass dial on a rounded blue square, drawn for each size.
QImage appIcon(int size);

} // namespace artwork
