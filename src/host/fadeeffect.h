#pragma once

#include <QGraphicsEffect>
#include <QPixmap>

namespace host {

// Draws a form with an opacity. While the opacity changes from one frame to
// the next (a fade), the form is drawn from a still of itself taken at the
// fade's first visible frame, so that a step costs one blend instead of
// drawing the whole form again into a buffer first; a frame at an unchanged
// opacity (something in the form changed) takes a new still. A form whose
// content stays where it is when it shrinks (a picture drawn from the top
// left) keeps its still while it shrinks.
class FadeEffect final : public QGraphicsEffect
{
public:
    explicit FadeEffect(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(FadeEffect)

    // Without repaint the caller updates the part of the form that changes.
    void setOpacity(double opacity, bool repaint = true);
    double opacity() const { return m_opacity; }
    void setContentAnchored(bool anchored) { m_anchored = anchored; }
    // While a fade runs its steps the still stands even when something in
    // the form repaints between them (a page loading): the form shows live
    // again when the fade ends.
    void setHoldStill(bool hold) { m_holdStill = hold; }

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    double m_opacity = 1.0;
    double m_drawnOpacity = -1.0;
    bool m_anchored = false;
    bool m_holdStill = false;
    QPixmap m_still;
    QSize m_stillSize; // the form's size, in its own coordinates, when taken
};

} // namespace host
