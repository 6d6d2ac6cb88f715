#pragma once

#include "wire/webwire.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <array>

class QWebEngineLoadingInfo;
class QWebEngineView;
class QWidget;
class QWindow;
class Engine;

// One page with its view, drawn off any screen: each time the view paints,
// a frame of it (with the menus and lists it opened) is copied into one of
// two buffers the shell maps, and the shell is told which. The next frame
// waits until the shell has moved to that one, so the shell never shows a
// buffer being written.
class EngineView final : public QObject
{
public:
    EngineView(qint32 id, Engine &engine);
    ~EngineView() override;
    Q_DISABLE_COPY_MOVE(EngineView)

    qint32 id() const { return m_id; }
    QWebEngineView *view() const { return m_view; }
    void resize(QSize size, qreal ratio);
    void setShown(bool shown);
    void frameShown(quint32 frame);
    void navigate(const QUrl &url);
    void refresh();
    void setFocused(bool focused);
    // The window that input at a point of the view goes to.
    QWindow *window() const;
    // Something in the view or in one of its menus painted (not for a
    // frame being taken: drawing the view into a frame paints it too).
    void paintedSoon();
    // Whether the widget belongs to this view (itself, or a menu it opened).
    bool owns(const QWidget *widget) const;

private:
    class Page;
    void capture();
    void loadingChanged(const QWebEngineLoadingInfo &info);

    qint32 m_id;
    Engine &m_engine;
    QPointer<QWebEngineView> m_view;
    std::array<wire::SharedFrame, 2> m_buffers;
    QSize m_pixels;
    qreal m_ratio = 1;
    bool m_shown = false;
    bool m_waiting = false; // a frame is out that the shell has not moved to
    bool m_dirty = false;
    bool m_capturing = false;
    int m_next = 0; // the buffer the next frame goes into
    quint32 m_frame = 0;
    QTimer m_captureTimer;
    QUrl m_failedUrl; // while the error page stands for it
};
