#include "fadeeffect.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace host {

namespace {
// Steps of a fade drawn from one still.
constexpr int kStillDraws = 3;
} // namespace

FadeEffect::FadeEffect(QWidget *form)
    : QGraphicsEffect(form)
    , m_form(form)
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
    if (flags & ~ChangeFlags(SourceInvalidated))
        m_stillCurrent = false;
    // Filled after its still was taken (a viewer given its picture once
    // loaded): the first step must show what is there now.
    if ((flags & SourceInvalidated) && m_drawsOfStill == 0)
        m_filledSinceTaken = true;
}

bool FadeEffect::refreshPart(QPainter *painter, const QRect &device)
{
    // The part being drawn is the system clip, in the device's pixels.
    const QPaintEngine *engine = painter->paintEngine();
    if (!m_form || !engine || m_still.isNull())
        return false;
    const QRegion drawn = engine->systemClip();
    const double ratio = m_still.devicePixelRatio();
    const QRect whole(QPoint(0, 0), m_still.size());
    if (drawn.isEmpty())
        return false;
    // The still's own pixels, from its top left where the form stands now.
    const QPoint origin = (QPointF(device.topLeft()) * ratio).toPoint();
    QRegion part = drawn.translated(-origin) & whole;
    if (part.isEmpty())
        return true;
    if (part.boundingRect().width() * part.boundingRect().height()
        > whole.width() * whole.height() / 2)
        return false; // most of it: a whole new still is as cheap
    // The form's coordinates, a pixel wider where the scale rounds.
    QRegion logical;
    for (const QRect &r : part) {
        logical += QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio).toAlignedRect();
    }
    QPainter still(&m_still);
    still.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect &r : logical)
        still.fillRect(r, Qt::transparent);
    still.end();
    m_form->render(&m_still, logical.boundingRect().topLeft(), logical, QWidget::DrawChildren);
    return true;
}

void FadeEffect::drawFormInto(QPixmap &still)
{
    still.fill(Qt::transparent);
    // Rendering the form outside a draw asks this effect to draw it: it then
    // draws the form as it is, without its opacity.
    m_takingStill = true;
    m_form->render(&still, QPoint(), QRegion(QRect(QPoint(0, 0), m_form->size())),
                   QWidget::DrawChildren);
    m_takingStill = false;
}

bool FadeEffect::retakeInPlace()
{
    // A new still in the buffer of the last one: a large window's still
    // taken afresh costs a new buffer of its size (on a 4K screen, tens of
    // megabytes to map, clear and give back) every few steps of its fade.
    if (!m_form || m_still.isNull() || !m_still.isDetached())
        return false;
    drawFormInto(m_still); // in place: the pixmap is this effect's alone
    return true;
}

void FadeEffect::takeStill()
{
    if (!m_form || m_opacity >= 1.0)
        return;
    const QSize size = m_form->size();
    const double ratio = m_form->devicePixelRatioF();
    // The device pixels the form covers, a partly covered one included, as
    // a still taken while drawing has them.
    QPixmap still(QRectF(QPointF(0, 0), QSizeF(size) * ratio).toAlignedRect().size());
    still.setDevicePixelRatio(ratio);
    drawFormInto(still);
    m_still = still;
    m_stillSize = size;
    m_drawsOfStill = 0;
    m_stillCurrent = false;
    m_filledSinceTaken = false;
}

void FadeEffect::draw(QPainter *painter)
{
    if (m_takingStill) {
        drawSource(painter);
        return;
    }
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
    if (!fading && m_stillCurrent && size == m_stillSize && refreshPart(painter, device)) {
        // Only the part that changed (a clock's digits) was drawn again.
    } else if (fading && rising && (m_drawsOfStill >= kStillDraws || m_filledSinceTaken)
               && size == m_stillSize && retakeInPlace()) {
        m_drawsOfStill = 0;
    } else if (m_still.isNull() || !fading || !fits || (rising && m_drawsOfStill >= kStillDraws)) {
        QPoint offset;
        m_still = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        m_stillSize = size;
        m_drawsOfStill = 0;
        if (m_still.isNull())
            return;
    }
    // At a steady opacity every change of the form reaches a draw with the
    // part it changed, so the still stays current; a fade step draws the
    // still as it is.
    m_stillCurrent = !fading;
    m_filledSinceTaken = false;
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
