#pragma once

// Drawing helpers shared by the picture sources.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace artwork::detail {

// Pictures are drawn in their design pixels; at scale 2 the canvas holds
// twice as many in each direction (for screens drawn at twice the ratio),
// and the drawing code stays the same.
void setScale(int scale);
// A canvas of w x h design pixels at the current scale.
QImage canvas(int w, int h, QImage::Format format);
// A transparent canvas.
QImage blank(int w, int h);
void circle(QPainter &p, const QColor &top, const QColor &bottom, const QRectF &r);
// A mountain ridge as a smooth path across the picture.
QPainterPath ridge(double w, double h, double base, double amp, double f1, double f2, double phase);

} // namespace artwork::detail
