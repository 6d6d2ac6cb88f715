#include "framepacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace host {

namespace {

// Longer than a frame at any refresh rate, short enough not to be seen.
constexpr std::chrono::milliseconds kFrameBound{100};

} // namespace

FramePacer::FramePacer(QWidget *widget)
    : m_widget(widget)
    , m_on(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    m_bound.setSingleShot(true);
    m_bound.setInterval(kFrameBound);
    connect(&m_bound, &QTimer::timeout, this, &FramePacer::release);
}

bool FramePacer::holdBack()
{
    if (!m_on || std::exchange(m_released, false))
        return false;
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= kFrameBound.count())
        return false;
    QWindow *window = m_widget->windowHandle();
    if (!window)
        return false;
    if (!m_waiting) {
        if (m_window != window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window;
            window->installEventFilter(this);
        }
        // Qt answers once the compositor's frame callback for the last
        // frame has come (at once when none is outstanding).
        m_waiting = true;
        window->requestUpdate();
        m_bound.start();
    }
    return true;
}

void FramePacer::painted()
{
    if (m_on)
        m_sincePaint.start();
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    // The window's update request is ours: Qt would otherwise repaint the
    // whole widget for it.
    if (watched == m_window && event->type() == QEvent::UpdateRequest && m_waiting) {
        release();
        return true;
    }
    return false;
}

void FramePacer::release()
{
    m_bound.stop();
    if (!std::exchange(m_waiting, false))
        return;
    m_released = true;
    QCoreApplication::postEvent(m_widget, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace host
