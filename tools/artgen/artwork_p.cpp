/*
 * Holds the drawing scale shared by all pictures and the helpers built on it: canvases sized by
 * the scale, transparent blanks, gradient discs and wave-shaped ridge paths.
 */
#include "artwork_p.h"

#include <QLinearGradient>

#include <cmath>

namespace artwork::detail {

namespace {
// The default is 1. Every canvas made after a setScale call uses the new value.
int g_scale = 1;
}

void setScale(int scale) { g_scale = scale; }

QImage canvas(int w, int h, QImage::Format format)
{
    // The pixel size is w x h times the scale, and the device pixel ratio makes a painter draw in
    // design units. The pixels are left unfilled.
    QImage img(w * g_scale, h * g_scale, format);
    img.setDevicePixelRatio(g_scale);
    return img;
}

QImage blank(int w, int h)
{
    QImage img = canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void circle(QPainter &p, const QColor &top, const QColor &bottom, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(115), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

QPainterPath ridge(double w, double h, double base, double amp, double f1, double f2, double phase)
{
    QPainterPath path;
    path.moveTo(0, h);
    // Samples every 8 units, for example 241 points across 1920. The weights 0.6 and 0.4 keep y
    // within base ± amp. Closing through (w,h) and (0,h) fills the area below the line.
    for (int x = 0; x <= int(w); x += 8) {
        const double y = base
                - amp * (0.6 * std::sin(x * f1 + phase) + 0.4 * std::sin(x * f2 + phase * 1.7));
        path.lineTo(x, y);
    }
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

} // namespace artwork::detail
