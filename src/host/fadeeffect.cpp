#include "fadeeffect.h"

#include <QPainter>

#include <algorithm>

namespace host {

namespace {
// Steps of a fade drawn from one still.
constexpr int kStillDraws = 3;
} // namespace

FadeEffect::FadeEffect(QObject *parent)
    : QGraphicsEffect(parent)
{
}

void FadeEffect::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

void FadeEffect::sourceChanged(ChangeFlags flags)
{
    if (flags & (SourceAttached | SourceDetached))
        m_still = {};
}

void FadeEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0.0)
        return;
    if (m_opacity >= 1.0) {
        m_still = {};
        drawSource(painter);
        return;
    }
    const QSize size = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect().size();
    const bool fading = !qFuzzyCompare(m_opacity, m_drawnOpacity);
    const bool fits = m_anchored
            ? size.width() <= m_stillSize.width() && size.height() <= m_stillSize.height()
            : size == m_stillSize;
    const QRect device = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect();
    // A form fading out is leaving: what changes in it meanwhile need not
    // show, and its still stands to the end.
    const bool rising = m_opacity > m_drawnOpacity;
    if (m_still.isNull() || !fading || !fits || (rising && m_drawsOfStill >= kStillDraws)) {
        QPoint offset;
        m_still = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        m_stillSize = size;
        m_drawsOfStill = 0;
        if (m_still.isNull())
            return;
    }
    ++m_drawsOfStill;
    m_drawnOpacity = m_opacity;
    painter->save();
    painter->setOpacity(m_opacity);
    painter->setWorldTransform(QTransform());
    // Only the part of the still the form still covers, where it now stands.
    const double ratio = m_still.devicePixelRatio();
    const QRectF part(QPointF(0, 0), QSizeF(device.size()) * ratio);
    painter->drawPixmap(QRectF(device.topLeft(), QSizeF(device.size())), m_still,
                        part.intersected(QRectF(QPointF(0, 0), QSizeF(m_still.size()))));
    painter->restore();
}

} // namespace host
