#pragma once

// Drawing helpers shared by the picture sources.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace artwork::detail {

QImage blank(int w, int h);
void circle(QPainter &p, const QColor &top, const QColor &bottom, const QRectF &r);
// A mountain ridge as a smooth path across the picture.
QPainterPath ridge(double w, double h, double base, double amp, double f1, double f2, double phase);

} // namespace artwork::detail
