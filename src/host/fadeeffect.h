#pragma once

#include <QGraphicsEffect>
#include <QPixmap>

namespace host {

// Draws a form with an opacity. While the opacity changes from one frame to
// the next (a fade), the form is drawn from a still of itself, so that a
// step costs one blend instead of drawing the whole form again into a
// buffer first; a frame at an unchanged opacity (something in the form
// changed) takes a new still, and so does every third step of a fade in,
// so that what changes in a form while it appears shows within a few
// frames. A form whose
// content stays where it is when it shrinks (a picture drawn from the top
// left) keeps its still while it shrinks.
class FadeEffect final : public QGraphicsEffect
{
public:
    // form: the widget the effect draws, so that a change of a small part
    // of it (its clock) redraws only that part of the still.
    explicit FadeEffect(QWidget *form);
    Q_DISABLE_COPY_MOVE(FadeEffect)

    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }
    void setContentAnchored(bool anchored) { m_anchored = anchored; }
    // Takes the still a fade draws from now, while nothing shows of the
    // form yet, so that its first step draws no more than the others.
    void takeStill();

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    bool refreshPart(QPainter *painter, const QRect &device);
    bool retakeInPlace();
    void drawFormInto(QPixmap &still);
    QWidget *m_form;
    bool m_stillCurrent = false;
    double m_opacity = 1.0;
    double m_drawnOpacity = -1.0;
    bool m_anchored = false;
    bool m_takingStill = false;
    int m_drawsOfStill = 0;
    // Something of the form changed after its still was taken and before
    // the still was first drawn.
    bool m_filledSinceTaken = false;
    QPixmap m_still;
    QSize m_stillSize; // the form's size, in its own coordinates, when taken
};

} // namespace host
