/*
 * Builds each small interface picture (window buttons, glyphs, desktop and dock icons, and the
 * program icon) as a new QImage from a free function that shares no state with the others. Every
 * function except appIcon starts from detail::blank, so the sizes here are design pixels
 * multiplied by the scale detail::setScale last set, while the painter keeps drawing in design
 * coordinates. Shapes are painted back to front, so later fills cover earlier ones. detail::circle
 * leaves its own outline pen and gradient brush on the painter, so each caller sets a new pen or
 * brush before drawing more.
 */
#include "artwork.h"
#include "artwork_p.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

// Buttons, icons and glyphs.
namespace artwork {

using detail::blank;
using detail::circle;
using detail::ridge;

QImage closeButton(bool highlighted)
{
    // The 19-unit disc spans 6.5 to 25.5 and is centred on 16,16. The half-pixel offset puts the
    // 1-unit outline from circle on exact pixel centres at scale 1.
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    circle(p, QColor(255, 106, 94), QColor(230, 64, 52), QRectF(6.5, 6.5, 19, 19));
    // The bare disc is the normal state. The cross is added only when highlighted, as two 7-unit
    // diagonals that cross at the centre 16,16.
    if (highlighted) {
        p.setPen(QPen(QColor(110, 16, 10), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 12.5), QPointF(19.5, 19.5));
        p.drawLine(QPointF(19.5, 12.5), QPointF(12.5, 19.5));
    }
    return img;
}

QImage minimizeButton(bool highlighted)
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    circle(p, QColor(255, 200, 70), QColor(235, 165, 30), QRectF(6.5, 6.5, 19, 19));
    if (highlighted) {
        p.setPen(QPen(QColor(120, 70, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        // The minus spans 11.5 to 20.5, centred on x 16, at the disc's mid-height.
        p.drawLine(QPointF(11.5, 16), QPointF(20.5, 16));
    }
    return img;
}

QImage thinCross(const QColor &color)
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The caller picks the colour. The two 12-unit diagonals cross at 16,16, and round caps soften
    // their ends.
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
    return img;
}

QImage confirmRing()
{
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke covers y 7 to 57 (10.5 minus half the 7-unit pen, to 53.5 plus half). The
    // gradient from 8 to 56 pads its end colours over the last unit at each edge.
    QLinearGradient g(0, 8, 0, 56);
    g.setColorAt(0, QColor(64, 156, 255));
    g.setColorAt(1, QColor(24, 108, 230));
    p.setPen(QPen(QBrush(g), 7));
    // With no brush the centre stays transparent, so only the stroke forms the ring.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10.5, 10.5, 43, 43));
    return img;
}

QImage cancelSign()
{
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    circle(p, QColor(250, 90, 80), QColor(214, 48, 40), QRectF(8, 8, 48, 48));
    // circle left its outline pen set, so the pen is cleared before the white bar.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The 28 x 7 bar is centred on 32,32 (18 + 14, 28.5 + 3.5).
    p.drawRoundedRect(QRectF(18, 28.5, 28, 7), 3, 3);
    return img;
}

QImage playTriangle()
{
    QImage img = blank(26, 26);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    // The apex at 21,13 lies at the vertical midpoint of the 5 to 21 base, so the triangle points
    // right.
    tri.moveTo(8, 5);
    tri.lineTo(21, 13);
    tri.lineTo(8, 21);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawPath(tri);
    return img;
}

QImage switchPicture(bool on)
{
    // The switch boxes show the top-left 49 x 32 pixels of the picture.
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The track spans 3 to 45 across and 6 to 26 down, which is inside the 49 x 32 corner that is
    // shown. The corner radius of 10 is half its height, so the ends are fully round.
    const QRectF track(3, 6, 42, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(52, 199, 89) : QColor(205, 206, 212));
    p.drawRoundedRect(track, 10, 10);
    // The knob is 16 wide with a 2-unit inset on either side: off at 5 (3 + 2), on at 27 (45 - 2 -
    // 16). Vertically, 8 to 24 leaves 2 units inside 6 to 26.
    const double knobX = on ? 27 : 5;
    // A translucent copy 0.8 lower is drawn first, so a thin shadow shows under the white knob's
    // bottom edge.
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawEllipse(QRectF(knobX, 8.8, 16, 16));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(knobX, 8, 16, 16));
    return img;
}

QImage menuGlyph()
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    // Three bars at y 10, 16 and 22, spaced 6 apart.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(8, 10 + i * 6), QPointF(24, 10 + i * 6));
    return img;
}

QImage desktopIcon(int which)
{
    QImage img = blank(72, 72);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(4, 4, 64, 64);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    // Only 0 selects pink. Any other value, including 2, gets the blue gradient.
    if (which == 0) {
        g.setColorAt(0, QColor(255, 138, 184));
        g.setColorAt(1, QColor(240, 92, 150));
    } else {
        g.setColorAt(0, QColor(90, 170, 255));
        g.setColorAt(1, QColor(40, 120, 230));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 15, 15);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    if (which == 0) {
        // A small television with two antennas and a smiling screen.
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(28, 16), QPointF(34, 24));
        p.drawLine(QPointF(46, 16), QPointF(40, 24));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(15, 24, 42, 30), 8, 8);
        // The screen is filled with the tile's lower colour, so it looks cut through the white
        // body.
        p.setBrush(QColor(240, 92, 150));
        p.drawRoundedRect(QRectF(20, 29, 32, 20), 5, 5);
        p.setBrush(Qt::white);
        // Two 5-unit eyes. The arc below starts at 200 degrees and spans 140 (Qt counts in
        // sixteenths, counter-clockwise from three o'clock), which keeps the lower part of the
        // ellipse as a smile.
        p.drawEllipse(QRectF(27, 34, 5, 5));
        p.drawEllipse(QRectF(40, 34, 5, 5));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(31, 38, 10, 6), 200 * 16, 140 * 16);
    } else if (which == 1) {
        QPainterPath bag;
        // Filled white with no pen, left from the earlier setPen(Qt::NoPen).
        bag.addRoundedRect(QRectF(20, 28, 32, 28), 5, 5);
        p.drawPath(bag);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        // The span 0 to 180 degrees is the upper half of the ellipse, forming the handle over the
        // bag.
        p.drawArc(QRectF(27, 17, 18, 20), 0, 180 * 16);
        p.setPen(QPen(QColor(40, 120, 230), 2.5, Qt::SolidLine, Qt::RoundCap));
        // The lower half-arc in the tile's blue draws a smile on the white bag.
        p.drawArc(QRectF(29, 34, 14, 10), 180 * 16, 180 * 16);
    } else {
        p.setBrush(QColor(255, 204, 64));
        p.drawEllipse(QRectF(16, 14, 24, 24));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(22, 34, 20, 18));
        p.drawEllipse(QRectF(32, 28, 24, 24));
        p.drawRoundedRect(QRectF(18, 42, 40, 12), 6, 6);
    }
    return img;
}

QImage loginKey()
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc fills 2 to 30 of the 32-unit canvas. The arrow shaft below runs 9 to 22 at y 16,
    // and both heads meet its tip at 22,16.
    circle(p, QColor(92, 214, 120), QColor(46, 170, 80), QRectF(2, 2, 28, 28));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(9, 16), QPointF(22, 16));
    p.drawLine(QPointF(17, 11), QPointF(22, 16));
    p.drawLine(QPointF(17, 21), QPointF(22, 16));
    return img;
}

QImage padlock()
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 56), 2.6));
    p.setBrush(Qt::NoBrush);
    // The upper half of a 12 x 14 ellipse forms the shackle. The two legs go down from y 12 to 15,
    // one unit into the body that starts at 14, so no gap shows.
    p.drawArc(QRectF(10, 5, 12, 14), 0, 180 * 16);
    p.drawLine(QPointF(10, 12), QPointF(10, 15));
    p.drawLine(QPointF(22, 12), QPointF(22, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 56));
    p.drawRoundedRect(QRectF(7, 14, 18, 13), 3, 3);
    p.setBrush(QColor(240, 240, 240));
    // The light 3-unit keyhole is centred on x 16.
    p.drawEllipse(QRectF(14.5, 18, 3, 3));
    return img;
}

QImage powerSymbol()
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(214, 58, 48), 2.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starting at 125 degrees and sweeping 250 clockwise ends at 235. This leaves a 110-degree gap
    // centred on the top, where the vertical bar from y 5 to 15 passes.
    p.drawArc(QRectF(7, 8, 18, 18), 125 * 16, -250 * 16);
    p.drawLine(QPointF(16, 5), QPointF(16, 15));
    return img;
}

QImage dockIcon(int which)
{
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(2, 2, 60, 60);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    // 3 and any other value fall to default, which is the files design.
    switch (which) {
    case 0:
        g.setColorAt(0, QColor(44, 62, 120));
        g.setColorAt(1, QColor(22, 32, 72));
        break;
    case 1:
        g.setColorAt(0, QColor(86, 170, 255));
        g.setColorAt(1, QColor(30, 110, 230));
        break;
    case 2:
        g.setColorAt(0, QColor(236, 238, 242));
        g.setColorAt(1, QColor(196, 200, 210));
        break;
    default:
        g.setColorAt(0, QColor(200, 232, 255));
        g.setColorAt(1, QColor(150, 205, 245));
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 14, 14);
    if (which == 0) {
        QPainterPath tri;
        tri.moveTo(25, 17);
        tri.lineTo(44, 29);
        tri.lineTo(25, 41);
        tri.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(tri);
        p.setBrush(QColor(255, 255, 255, 90));
        // A translucent 40-unit track, then an 18-unit red fill drawn over its left end: a bar 45
        // percent full.
        p.drawRoundedRect(QRectF(12, 48, 40, 4), 2, 2);
        p.setBrush(QColor(255, 90, 90));
        p.drawRoundedRect(QRectF(12, 48, 18, 4), 2, 2);
    } else if (which == 1) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 40, 40));
        // The two triangles share the base from 27 to 37 at y 32 and point to 16 and 48. This
        // forms a needle centred on the 40-unit white disc.
        QPainterPath north;
        north.moveTo(32, 16);
        north.lineTo(37, 32);
        north.lineTo(27, 32);
        north.closeSubpath();
        QPainterPath south;
        south.moveTo(32, 48);
        south.lineTo(37, 32);
        south.lineTo(27, 32);
        south.closeSubpath();
        p.setBrush(QColor(240, 70, 60));
        p.drawPath(north);
        p.setBrush(QColor(120, 130, 150));
        p.drawPath(south);
    } else if (which == 2) {
        p.setBrush(QColor(110, 116, 128));
        // Each tooth is drawn in a frame moved to 32,32 and turned by i times 45 degrees. save and
        // restore stop the transforms from adding up, so the 8 teeth land every 45 degrees, from
        // radius 10 to 20.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(i * 45);
            p.drawRoundedRect(QRectF(-4, -20, 8, 10), 2, 2);
            p.restore();
        }
        // The 32-unit body (radius 16) covers the inner part of each tooth. The lighter 14-unit
        // hub is drawn on top.
        p.drawEllipse(QRectF(16, 16, 32, 32));
        p.setBrush(QColor(226, 228, 234));
        p.drawEllipse(QRectF(25, 25, 14, 14));
    } else {
        p.setBrush(QColor(255, 206, 60));
        p.drawEllipse(QRectF(38, 12, 14, 14));
        QPainterPath hills;
        // The hill line starts at the left edge at y 50. The quadratic corners at the bottom curve
        // in like the tile's rounded corners, so the green stays close to the tile's outline.
        hills.moveTo(2, 50);
        hills.cubicTo(16, 30, 26, 30, 38, 46);
        hills.cubicTo(44, 36, 54, 34, 62, 44);
        hills.lineTo(62, 54);
        hills.quadTo(62, 62, 50, 62);
        hills.lineTo(14, 62);
        hills.quadTo(2, 62, 2, 54);
        hills.closeSubpath();
        p.setBrush(QColor(76, 186, 110));
        p.drawPath(hills);
    }
    return img;
}

QImage updateIcon()
{
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    circle(p, QColor(72, 190, 120), QColor(36, 150, 90), QRectF(4, 4, 56, 56));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and spans 280, leaving a gap at the upper right. The arrowhead
    // sits near the 60-degree end (about 39.5,19 on the radius-15 circle).
    p.drawArc(QRectF(17, 17, 30, 30), 60 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(42, 12);
    head.lineTo(48, 23);
    head.lineTo(36, 24);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    return img;
}

QImage filmIcon()
{
    QImage img = blank(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // The page outline leaves the top-right corner cut off from 30,4 to 40,14. The fold triangle
    // drawn next fills that corner's inner side with the same outline pen.
    page.moveTo(10, 4);
    page.lineTo(30, 4);
    page.lineTo(40, 14);
    page.lineTo(40, 44);
    page.lineTo(10, 44);
    page.closeSubpath();
    p.setPen(QPen(QColor(170, 176, 190), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(225, 228, 236));
    QPainterPath fold;
    fold.moveTo(30, 4);
    fold.lineTo(30, 14);
    fold.lineTo(40, 14);
    fold.closeSubpath();
    p.drawPath(fold);
    QPainterPath tri;
    tri.moveTo(20, 20);
    tri.lineTo(32, 28);
    tri.lineTo(20, 36);
    tri.closeSubpath();
    // The pen is cleared only now, so the page and the fold keep their grey outline and the play
    // triangle has none.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 120, 230));
    p.drawPath(tri);
    return img;
}

QImage refreshIcon()
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 76, 90), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 70 to 360 degrees, leaving a gap between 0 and 70. The head is drawn near
    // the 70-degree end (about 19,7.5).
    p.drawArc(QRectF(7, 7, 18, 18), 70 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(20, 3);
    head.lineTo(25, 9);
    head.lineTo(17, 11);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 76, 90));
    p.drawPath(head);
    return img;
}

// Reuses thinCross with a mid grey.
QImage closeTabIcon() { return thinCross(QColor(90, 94, 104)); }

QImage sidebarIcon()
{
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(8, 12, 48, 44), 8, 8);
    p.setBrush(QColor(240, 92, 150));
    QPainterPath top;
    // The rounded band has round corners at its bottom too. The plain rectangle from y 20 to 28
    // squares those corners off, so the band meets the white card in a straight line.
    top.addRoundedRect(QRectF(8, 12, 48, 16), 8, 8);
    p.drawPath(top);
    p.drawRect(QRectF(8, 20, 48, 8));
    p.setBrush(QColor(120, 60, 90));
    // Two binder rings at x 20 and 39, rising above the band from y 6.
    p.drawRoundedRect(QRectF(20, 6, 5, 12), 2.5, 2.5);
    p.drawRoundedRect(QRectF(39, 6, 5, 12), 2.5, 2.5);
    p.setBrush(QColor(200, 204, 214));
    // A 3 x 4 grid of date cells at x 14, 24, 34, 44 and y 33, 40, 47.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRoundedRect(QRectF(14 + c * 10, 33 + r * 7, 6, 4), 1.5, 1.5);
    p.setBrush(QColor(240, 92, 150));
    // Redraws the cell at column 2, row 1 (34,40) in pink as the marked day.
    p.drawRoundedRect(QRectF(34, 40, 6, 4), 1.5, 1.5);
    return img;
}

QImage appIcon(int size)
{
    // Made directly instead of through blank. The result is exactly size x size pixels, and the
    // scale from setScale does not apply.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256-unit square; small sizes keep a thicker ring so the
    // dial still reads at 48 pixels.
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient back(0, 16, 0, 240);
    back.setColorAt(0, QColor(64, 140, 235));
    back.setColorAt(1, QColor(38, 70, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 52, 52);
    const QPointF centre(128, 128);
    // At 48 pixels the 18-unit ring comes out about 3.4 pixels wide. At 128 the 12-unit ring is 6.
    const double ring = size < 64 ? 18 : 12;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 235), ring));
    // Radius 76 around the 128,128 centre. The needle tips below are 70 units from the centre.
    p.drawEllipse(centre, 76, 76);
    // The needle: north half white, south half pale.
    QPainterPath north;
    north.moveTo(128, 58);
    north.lineTo(150, 128);
    north.lineTo(106, 128);
    north.closeSubpath();
    QPainterPath south;
    south.moveTo(128, 198);
    south.lineTo(150, 128);
    south.lineTo(106, 128);
    south.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(north);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawPath(south);
    // The pivot dot uses the background's lower colour, so it reads as a hole through the needle.
    p.setBrush(QColor(38, 70, 170));
    p.drawEllipse(centre, 9, 9);
    return img;
}

} // namespace artwork
