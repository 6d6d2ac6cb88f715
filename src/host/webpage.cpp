/*
 * Shows a web view run by a web engine reached through WebProcess. Frames arrive in two shared
 * buffers that the page paints, and mouse, wheel, key, focus and input-method events go back as
 * messages. start or adopt attaches a view and then sends size, visibility and focus. A Buffers
 * message maps the two buffers, and a Frame message points the image at one of them and
 * acknowledges it, after which the engine may write the other. Messages not handled here go to
 * onMessage.
 */
#include "webpage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace host {

using web::Fields;
using web::Kind;

WebPage::WebPage(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
}

// Asks for the engine with the screen's size in device pixels (1280×720 at ratio 2 gives
// 2560×1440), or a fixed size when the widget has no screen yet.
std::shared_ptr<WebProcess> WebPage::process() const
{
    const QScreen *screen = this->screen();
    const qreal ratio = devicePixelRatioF();
    return WebProcess::shared(screen ? screen->geometry().size() * ratio : QSize(1920, 1080),
                              ratio);
}

bool WebPage::start()
{
    // Returns false when an engine is already running for this page, leaving its view as it is.
    if (m_process && m_process->running())
        return false;
    // Frames and buffer sizes of any earlier view are dropped; the new view's first Buffers
    // message sets them again.
    m_image = {};
    m_pixels = {};
    m_process = process();
    m_view = m_process->open([this](const web::Message &m) { receive(m); });
    sendAll();
    update();
    return true;
}

WebPage::~WebPage()
{
    // The image is cleared before the view closes, since it points into that view's shared
    // buffers.
    m_image = {};
    if (m_process)
        m_process->close(m_view);
}

void WebPage::adopt(qint32 view)
{
    // The view lives in the engine that is running: the opener's.
    if (m_process)
        m_process->close(m_view);
    m_process = process();
    m_image = {};
    m_view = view;
    // Messages for the adopted view now come to receive, like those of a view this page opened.
    m_process->adopt(view, [this](const web::Message &m) { receive(m); });
    // The new view has no frames yet: the engine sends its buffers anew.
    m_pixels = {};
    sendAll();
    update();
}

void WebPage::refuse(qint32 view)
{
    // Closes a view offered to this page without taking it; m_view is left unchanged.
    if (m_process)
        m_process->close(view);
}

void WebPage::sendGeometry()
{
    // An empty size is not sent; the resize or show that gives the page a size sends it.
    if (!size().isEmpty())
        send(Kind::Resize, size(), devicePixelRatioF());
}

void WebPage::sendAll()
{
    sendGeometry();
    send(Kind::Show, isVisible());
    if (hasFocus())
        send(Kind::Focus, true);
}

void WebPage::receive(const web::Message &message)
{
    switch (message.kind) {
    case Kind::Buffers:
        takeBuffers(message);
        return;
    case Kind::Frame:
        takeFrame(message);
        return;
    case Kind::Cursor: {
        Fields in(message);
        qint32 shape = 0;
        // A shape outside Qt's cursor range, or a message that does not read, is ignored.
        if ((in >> shape).ok() && shape >= 0 && shape <= Qt::LastCursor)
            setCursor(Qt::CursorShape(shape));
        return;
    }
    case Kind::Composing:
        takeComposing(message);
        return;
    default:
        // The handler is copied into a local before it is called.
        if (const auto handler = onMessage)
            handler(message);
        return;
    }
}

void WebPage::takeBuffers(const web::Message &message)
{
    Fields in(message);
    QString first, second;
    QSize pixels;
    qreal ratio = 1;
    // Rejected unless both names, the size and the ratio read, the size is non-empty and the ratio
    // is positive; !(ratio > 0) also rejects NaN.
    if (!(in >> first >> second >> pixels >> ratio).ok() || pixels.isEmpty() || !(ratio > 0))
        return;
    m_image = {}; // it points into the buffers about to go
    // Four bytes per pixel, counted in qsizetype: 800×600 needs 1,920,000 bytes per buffer.
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
    if (!m_buffers[0].open(first, bytes) || !m_buffers[1].open(second, bytes)) {
        // With no size, takeFrame drops every frame until a later Buffers message maps both
        // buffers.
        m_pixels = {};
        return;
    }
    m_pixels = pixels;
    m_ratio = ratio;
}

void WebPage::takeFrame(const web::Message &message)
{
    Fields in(message);
    quint32 frame = 0;
    quint8 buffer = 0;
    // A frame is dropped when it names a buffer other than 0 or 1, or arrives before any buffers
    // are mapped.
    if (!(in >> frame >> buffer).ok() || buffer > 1 || m_pixels.isEmpty())
        return;
    // Read-only: the buffer is mapped so, and the image never writes to it.
    const uchar *pixels = m_buffers[buffer].data();
    // The image wraps the mapped memory without copying it, with a row stride of width times 4.
    m_image = QImage(pixels, m_pixels.width(), m_pixels.height(), m_pixels.width() * 4,
                     QImage::Format_ARGB32_Premultiplied);
    ++m_framesShown;
    // From now on only this buffer is read: the engine may write the other.
    send(Kind::FrameShown, frame);
    update();
}

void WebPage::takeComposing(const web::Message &message)
{
    Fields in(message);
    bool enabled = false;
    QRect caret;
    quint32 hints = 0;
    if (!(in >> enabled >> caret >> hints).ok())
        return;
    m_composing = enabled;
    m_caret = caret;
    // Stored so that inputMethodQuery answers with the engine's state; the input method is told to
    // query again only while the page has focus.
    m_hints = Qt::InputMethodHints(int(hints));
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
}

void WebPage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_image.isNull()) {
        // Until the engine's first frame: an empty page.
        p.fillRect(event->rect(), Qt::white);
        return;
    }
    // The frame's pixels are the screen's: drawn at the ratio they were
    // made for, one to one (setting the ratio on the image would copy it).
    const QSizeF shown = QSizeF(m_image.size()) / m_ratio;
    p.drawImage(QRectF(QPointF(0, 0), shown), m_image);
    // A frame of an older size leaves the rest of the page white.
    if (shown.width() < width())
        p.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()), Qt::white);
    if (shown.height() < height())
        p.fillRect(QRectF(0, shown.height(), width(), height() - shown.height()), Qt::white);
}

void WebPage::resizeEvent(QResizeEvent *) { sendGeometry(); }

void WebPage::showEvent(QShowEvent *) { sendAll(); }

void WebPage::hideEvent(QHideEvent *) { send(Kind::Show, false); }

void WebPage::sendMouse(QMouseEvent *event)
{
    // The event type goes as a byte, so presses, releases, double clicks and moves share one
    // message kind; accepting keeps the event from reaching the parent.
    send(Kind::Mouse, quint8(event->type()), event->position(), quint32(event->button()),
         quint32(event->buttons()), quint32(event->modifiers()));
    event->accept();
}

void WebPage::mousePressEvent(QMouseEvent *event)
{
    // A click gives the page the keyboard, so later keys go to the engine.
    setFocus(Qt::MouseFocusReason);
    sendMouse(event);
}

void WebPage::mouseReleaseEvent(QMouseEvent *event) { sendMouse(event); }

void WebPage::mouseDoubleClickEvent(QMouseEvent *event) { sendMouse(event); }

void WebPage::mouseMoveEvent(QMouseEvent *event) { sendMouse(event); }

void WebPage::wheelEvent(QWheelEvent *event)
{
    send(Kind::Wheel, event->position(), event->pixelDelta(), event->angleDelta(),
         quint32(event->buttons()), quint32(event->modifiers()));
    event->accept();
}

void WebPage::sendKey(QKeyEvent *event)
{
    // Presses and releases both go as Kind::Key, told apart by the type byte, with the native
    // codes alongside.
    send(Kind::Key, quint8(event->type()), qint32(event->key()), quint32(event->modifiers()),
         event->text(), event->isAutoRepeat(), event->nativeScanCode(), event->nativeVirtualKey(),
         event->nativeModifiers());
    event->accept();
}

void WebPage::keyPressEvent(QKeyEvent *event) { sendKey(event); }

void WebPage::keyReleaseEvent(QKeyEvent *event) { sendKey(event); }

bool WebPage::focusNextPrevChild(bool) { return false; } // Tab moves within the page

void WebPage::focusInEvent(QFocusEvent *) { send(Kind::Focus, true); }

void WebPage::focusOutEvent(QFocusEvent *) { send(Kind::Focus, false); }

void WebPage::leaveEvent(QEvent *) { send(Kind::Leave); }

void WebPage::inputMethodEvent(QInputMethodEvent *event)
{
    // Preedit and commit strings go in one message with the range they replace.
    send(Kind::Compose, event->preeditString(), event->commitString(),
         qint32(event->replacementStart()), qint32(event->replacementLength()));
    event->accept();
}

QVariant WebPage::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Answers from what the last Composing message reported; other queries fall back to QWidget.
    switch (query) {
    case Qt::ImEnabled:
        return m_composing;
    case Qt::ImCursorRectangle:
        return m_caret;
    case Qt::ImHints:
        return int(m_hints);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

} // namespace host
