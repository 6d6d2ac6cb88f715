#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace host {

// Holds a repaint of a top-level widget back until the display has taken
// the last one. Qt's widgets repaint as soon as their timers ask, but on
// Wayland every repaint goes into one of the window's shared buffers, and a
// buffer the compositor still holds cannot be painted: a repaint before the
// compositor has let go makes Qt add a buffer (a whole screen's worth of
// memory, kept for good). Paced by the compositor's frame callbacks, two
// buffers do. A repaint long after the last one (the clock at rest) goes at
// once, without the round trip. Only where the platform is Wayland;
// elsewhere it does nothing.
class FramePacer final : public QObject
{
public:
    explicit FramePacer(QWidget *widget);
    Q_DISABLE_COPY_MOVE(FramePacer)

    // From the widget's UpdateRequest, before it paints: true when the
    // repaint has to wait (it comes again once the last frame is shown).
    bool holdBack();
    // After the widget painted and sent its frame.
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QWidget *m_widget;
    QPointer<QObject> m_window;
    bool m_on = false;
    // A repaint is held until Qt answers the window's update request.
    bool m_waiting = false;
    // The held repaint, posted again: it goes through.
    bool m_released = false;
    QElapsedTimer m_sincePaint;
    // If the compositor never says (a window it does not show), a repaint
    // waits no longer than this.
    QTimer m_bound;
};

} // namespace host
