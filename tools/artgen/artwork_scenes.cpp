/*
 * Paints the large pictures: wallpapers, the desktop and menu backgrounds, banners, and the scene
 * backgrounds. Each comes from detail::canvas in an opaque format, so every function first covers
 * the whole canvas with a gradient or a fill before adding shapes. Mountain and hill shapes come
 * from detail::ridge and are drawn from back to front. wallpaperThumbnail renders a full wallpaper
 * and shrinks it, so it costs a whole 1920 x 1080 drawing at the current scale.
 */
#include "artwork.h"
#include "artwork_p.h"

#include "core/version.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

// Wallpapers, backgrounds, banners and other large pictures.
namespace artwork {

using detail::blank;
using detail::canvas;
using detail::circle;
using detail::ridge;

QImage wallpaper(int which)
{
    const int w = 1920;
    const int h = 1080;
    QImage img = canvas(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == 0) {
        // Dusk over layered blue mountains.
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor(24, 40, 92));
        sky.setColorAt(0.45, QColor(120, 96, 170));
        sky.setColorAt(0.75, QColor(250, 160, 130));
        sky.setColorAt(1, QColor(255, 214, 170));
        // The canvas is RGB32 with unset pixels, so this full fill must come first.
        p.fillRect(img.rect(), sky);
        QRadialGradient sun(QPointF(1350, 700), 260);
        sun.setColorAt(0, QColor(255, 240, 200, 230));
        sun.setColorAt(1, QColor(255, 200, 150, 0));
        // The radial gradient fades to alpha 0, so filling the whole image only tints the area
        // around 1350,700.
        p.fillRect(img.rect(), sun);
        const QColor layers[] = {QColor(96, 86, 150), QColor(70, 64, 124), QColor(46, 44, 96),
                                 QColor(26, 26, 62)};
        // The layers go from back to front and get darker. The bases are 640, 750, 860 and 970,
        // and the heights shrink from 90 to 54, so nearer ridges sit lower and flatter.
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(layers[i]);
            p.drawPath(ridge(w, h, 640 + i * 110, 90 - i * 12, 0.004 + i * 0.001, 0.011 - i * 0.001,
                             i * 1.3));
        }
    } else {
        // Calm teal sea under a pale morning sky.
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor(120, 190, 230));
        sky.setColorAt(0.55, QColor(214, 236, 244));
        // Stops at 0.55 and 0.56 make an almost hard horizon at about y 594 (0.55 × 1080).
        sky.setColorAt(0.56, QColor(40, 140, 160));
        sky.setColorAt(1, QColor(10, 70, 100));
        p.fillRect(img.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 120, 140));
        // A height of 605 closes the ridge just under the horizon. With base 560 and amp 40 its
        // top lies between 520 and 600.
        p.drawPath(ridge(w, 605, 560, 40, 0.003, 0.009, 0.5));
        for (int i = 0; i < 60; ++i) {
            // The spacing grows as i squared: i = 59 lands at about 1038. The fmod of i × 379
            // scatters x across the width, and the streaks get wider (120 + 3i) farther down.
            const double y = 620 + i * i * 0.12;
            const double x = std::fmod(i * 379.0, w);
            p.setBrush(QColor(255, 255, 255, 40));
            p.drawRoundedRect(QRectF(x, y, 120 + i * 3, 3 + i * 0.06), 2, 2);
        }
    }
    return img;
}

QImage desktopDesign()
{
    QImage img = canvas(1920, 1080, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor(38, 52, 98));
    g.setColorAt(1, QColor(92, 72, 140));
    p.fillRect(img.rect(), g);
    return img;
}

QImage contextMenuBackground()
{
    QImage img = canvas(668, 376, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 668, 376);
    g.setColorAt(0, QColor(226, 232, 242));
    g.setColorAt(0.5, QColor(200, 212, 230));
    g.setColorAt(1, QColor(176, 190, 214));
    p.fillRect(img.rect(), g);
    QRadialGradient soft(QPointF(120, 40), 220);
    soft.setColorAt(0, QColor(255, 255, 255, 150));
    soft.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), soft);
    return img;
}

QImage numeralThree()
{
    QImage img = canvas(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The numeral as strokes, so it does not depend on a font.
    QLinearGradient g(120, 40, 280, 260);
    g.setColorAt(0, QColor(64, 156, 255));
    g.setColorAt(1, QColor(120, 90, 230));
    QPen pen(QBrush(g), 34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath three;
    three.moveTo(138, 82);
    three.cubicTo(150, 40, 262, 36, 262, 98);
    three.cubicTo(262, 138, 220, 146, 196, 146);
    // The second subpath starts where the first ends, so the upper and lower bowls meet at 196,146
    // with round caps and no seam.
    three.moveTo(196, 146);
    three.cubicTo(230, 146, 272, 160, 272, 206);
    three.cubicTo(272, 270, 150, 276, 132, 220);
    p.drawPath(three);
    return img;
}

QImage wallpaperThumbnail(int which)
{
    const QImage full = wallpaper(which);
    QImage thumb = canvas(200, 112, QImage::Format_RGB32);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The full wallpaper is scaled into the design-unit rectangle with smooth sampling.
    p.drawImage(QRectF(0, 0, 200, 112), full);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // With a 2-unit pen, the border drawn at 1,1 to 199,111 covers the edge rows and columns 0 to
    // 2 and stays inside the 200 x 112 canvas.
    p.drawRect(QRectF(1, 1, 198, 110));
    return thumb;
}

QImage storeBanner(int which)
{
    QImage img = canvas(501, 160, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor from[] = {QColor(64, 120, 255), QColor(255, 120, 150), QColor(40, 180, 150)};
    const QColor to[] = {QColor(140, 90, 240), QColor(255, 180, 90), QColor(60, 120, 220)};
    QLinearGradient g(0, 0, 501, 160);
    // The choice wraps modulo 3, so 4 gives the same colours and text as 1.
    g.setColorAt(0, from[which % 3]);
    g.setColorAt(1, to[which % 3]);
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(255, 255, 255, 22 + i * 4));
        // Six circles move left and down from 420,40, shrinking from radius 60 to 30 while their
        // alpha rises from 22 to 42.
        p.drawEllipse(QPointF(420 - i * 30, 40 + i * 18), 60 - i * 6, 60 - i * 6);
    }
    // The first title joins a literal with the version constant from core/version.h.
    const QString titles[] = {QStringLiteral("Pelorix OS V") + QLatin1String(kPelorixVersion),
                              QStringLiteral("B站助手"), QStringLiteral("天气")};
    const char *lines[] = {"全新发布 · 至繁归于至简", "每日新番，一览无余", "出门之前，看看天气"};
    // The font is asked for by family name. Qt substitutes a different font if it is not
    // installed.
    QFont big(QStringLiteral("Noto Sans CJK SC"));
    big.setPixelSize(34);
    big.setBold(true);
    QFont small(QStringLiteral("Noto Sans CJK SC"));
    small.setPixelSize(18);
    p.setPen(Qt::white);
    p.setFont(big);
    p.drawText(QRectF(32, 34, 440, 50), Qt::AlignLeft | Qt::AlignVCenter, titles[which % 3]);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRectF(34, 92, 440, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(lines[which % 3]));
    return img;
}

QImage animeBackground()
{
    QImage img = canvas(780, 585, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 585);
    g.setColorAt(0, QColor(255, 236, 244));
    g.setColorAt(1, QColor(236, 242, 255));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // The fmod of multiples of 173 and 97 scatters the 14 circles. The radii cycle through 30,
        // 44, 58 and 72.
        const double x = std::fmod(i * 173.0, 780);
        const double y = std::fmod(i * 97.0 + 60, 585);
        p.setBrush(QColor(255, 170, 200, 36));
        p.drawEllipse(QPointF(x, y), 30 + (i % 4) * 14, 30 + (i % 4) * 14);
    }
    return img;
}

QImage weatherBackground()
{
    // A large photograph-sized picture of which the window shows only the
    // top-left 710 x 446 pixels: the scene is composed for that corner.
    const int w = 4208;
    const int h = 2368;
    QImage img = canvas(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at y 446, the bottom of the shown corner. Everything below repeats the
    // last colour.
    QLinearGradient sky(0, 0, 0, 446);
    sky.setColorAt(0, QColor(72, 142, 226));
    sky.setColorAt(0.7, QColor(168, 212, 244));
    sky.setColorAt(1, QColor(220, 238, 250));
    p.fillRect(img.rect(), sky);
    QRadialGradient sun(QPointF(590, 110), 120);
    sun.setColorAt(0, QColor(255, 250, 220, 255));
    sun.setColorAt(0.25, QColor(255, 240, 190, 200));
    sun.setColorAt(1, QColor(255, 240, 190, 0));
    // The fill is limited to a rectangle that holds the sun's whole radius-120 circle around
    // 590,110.
    p.fillRect(QRectF(400, 0, 400, 300), sun);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // The clouds stay within x 0 to 720 and y 50 to 200, inside the shown corner.
        const double x = std::fmod(i * 157.0 + 40, 720);
        const double y = 50 + std::fmod(i * 61.0, 150);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(x, y), 70 + (i % 4) * 16, 18 + (i % 3) * 6);
    }
    const QColor hills[] = {QColor(132, 188, 160), QColor(88, 156, 118), QColor(52, 124, 92)};
    for (int layer = 0; layer < 3; ++layer) {
        p.setBrush(hills[layer]);
        // The ridges span the full 4208 width, but their bases at 300, 350 and 400 put the
        // hilltops inside the 446-high visible area.
        p.drawPath(ridge(w, h, 300 + layer * 50, 42 - layer * 8, 0.006 + layer * 0.002, 0.017,
                         layer * 2.1));
    }
    return img;
}

} // namespace artwork
