#pragma once

#include "webprocess.h"
#include "wire/webwire.h"

#include <QImage>
#include <QWidget>

class QPainter;

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace host {

// A page of the web engine, shown in the shell: it paints the frames the
// engine's process draws and sends it the input it receives, so it fades,
// moves and stacks as any of the shell's controls.
class WebPage final : public QWidget
{
public:
    explicit WebPage(QWidget *parent);
    ~WebPage() override;
    Q_DISABLE_COPY_MOVE(WebPage)

    template<class M>
    void send(M message)
    {
        // Before its first page there is nothing to show or to tell.
        if (m_process)
            m_process->send(m_view, std::move(message));
    }
    // Shows the view the engine opened for a page's new window instead of
    // this one's.
    void adopt(qint32 view);
    // Tells the engine not to show the view it opened.
    void refuse(qint32 view);
    // An engine with a view of this page, started with its first page (an
    // empty browser starts none) and again after the engine ended on its
    // own (it crashed or was killed): true when the view is new.
    bool start();
    // The engine's messages about this page, other than its frames.
    std::function<void(const wire::Message &)> onMessage;
    // The page's engine is gone (ended on its own, stopped answering, or
    // was ended for what it sent): the page says so until it starts again.
    std::function<void()> onGone;
    bool engineGone() const { return m_gone; }
    // The engine sent something it may not: it is ended.
    void refuseEngine(const char *why);
    // Whether a frame of the page has been shown.
    bool hasFrame() const { return !m_image.isNull(); }
    // How many frames of the engine's have been shown.
    int framesShown() const { return m_framesShown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool focusNextPrevChild(bool next) override;

private:
    std::shared_ptr<WebProcess> process() const;
    void receive(const wire::Message &message);
    void takeBuffers(const wire::Message &message);
    void takeFrame(const wire::Message &message);
    void takeComposing(const wire::Message &message);
    void gone();
    void paintGone(QPainter &p);
    void sendMouse(QMouseEvent *event);
    void sendKey(QKeyEvent *event);
    void sendGeometry();
    void sendAll();

    std::shared_ptr<WebProcess> m_process;
    qint32 m_view = 0;
    bool m_gone = false;
    // The sizes last asked of the engine (logical, and the ratio): a frame
    // must be of one of them.
    std::vector<std::pair<QSize, qreal>> m_asked;
    std::array<wire::SharedFrame, 2> m_buffers;
    QSize m_pixels;
    qreal m_ratio = 1;
    QImage m_image;
    int m_framesShown = 0;
    quint64 m_frameRead = 0; // the read of the engine's output its last frame came in
    bool m_composing = false;
    QRect m_caret;
    Qt::InputMethodHints m_hints;
};

} // namespace host
