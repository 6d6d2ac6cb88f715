#include "webpage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace host {

using wire::decode;
using wire::Kind;
namespace msg = wire::msg;

namespace {
// Sizes asked of the engine that a frame may still be of (a resize sent
// while the engine drew for the last one).
constexpr size_t kAskedSizes = 4;
} // namespace

WebPage::WebPage(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
}

std::shared_ptr<WebProcess> WebPage::process() const
{
    const QScreen *screen = this->screen();
    const qreal ratio = devicePixelRatioF();
    return WebProcess::shared(screen ? screen->geometry().size() * ratio : QSize(1920, 1080),
                              ratio);
}

bool WebPage::start()
{
    if (m_process && m_process->running())
        return false;
    m_image = {};
    m_pixels = {};
    m_gone = false;
    m_asked.clear();
    m_process = process();
    m_view = m_process->open([this](const wire::Message &m) { receive(m); }, [this] { gone(); });
    sendAll();
    update();
    return true;
}

void WebPage::gone()
{
    m_gone = true;
    m_image = {};
    m_pixels = {};
    for (wire::SharedFrame &buffer : m_buffers)
        buffer.release();
    update();
    if (const auto h = onGone)
        h();
}

void WebPage::refuseEngine(const char *why)
{
    if (m_process)
        m_process->fail(why);
}

WebPage::~WebPage()
{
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
    m_gone = false;
    m_asked.clear();
    m_process->adopt(
            view, [this](const wire::Message &m) { receive(m); }, [this] { gone(); });
    // The new view has no frames yet: the engine sends its buffers anew.
    m_pixels = {};
    sendAll();
    update();
}

void WebPage::refuse(qint32 view)
{
    if (m_process)
        m_process->close(view);
}

void WebPage::sendGeometry()
{
    if (size().isEmpty() || !m_process)
        return;
    const std::pair<QSize, qreal> asked{size(), devicePixelRatioF()};
    if (m_asked.empty() || m_asked.back() != asked) {
        m_asked.push_back(asked);
        if (m_asked.size() > kAskedSizes)
            m_asked.erase(m_asked.begin());
    }
    send(msg::Resize{asked.first, asked.second});
}

void WebPage::sendAll()
{
    sendGeometry();
    send(msg::Show{isVisible()});
    if (hasFocus())
        send(msg::Focus{true});
}

void WebPage::receive(const wire::Message &message)
{
    switch (message.kind) {
    case Kind::Buffers:
        takeBuffers(message);
        return;
    case Kind::Frame:
        takeFrame(message);
        return;
    case Kind::Cursor: {
        const std::optional<msg::Cursor> cursor = decode<msg::Cursor>(message);
        if (!cursor || cursor->shape < 0 || cursor->shape > Qt::LastCursor)
            return refuseEngine("the web engine sent a cursor that does not read");
        setCursor(Qt::CursorShape(cursor->shape));
        return;
    }
    case Kind::Composing:
        takeComposing(message);
        return;
    default:
        if (const auto handler = onMessage)
            handler(message);
        return;
    }
}

void WebPage::takeBuffers(const wire::Message &message)
{
    const std::optional<msg::Buffers> buffers = decode<msg::Buffers>(message);
    if (!buffers)
        return refuseEngine("the web engine's frame buffers do not read");
    // Only the size asked for, at the ratio asked for: the pixels of the
    // logical size at that ratio, rounded either way.
    const QSize pixels = buffers->pixels;
    const bool asked = std::any_of(m_asked.begin(), m_asked.end(), [&](const auto &a) {
        const qreal ratio = a.second;
        return qFuzzyCompare(buffers->ratio, ratio)
                && std::abs(pixels.width() - a.first.width() * ratio) <= 1
                && std::abs(pixels.height() - a.first.height() * ratio) <= 1;
    });
    const qint64 bytes = wire::frameBytes(pixels);
    m_image = {}; // it points into the buffers about to go
    m_pixels = {};
    int first = -1;
    int second = -1;
    if (!asked || bytes == 0 || !m_process->takeBuffers(buffers->generation, first, second))
        return refuseEngine("the web engine's frame buffers are not those asked for");
    const bool opened = m_buffers[0].open(first, bytes);
    if (!m_buffers[1].open(second, bytes) || !opened)
        return refuseEngine("the web engine's frame buffers are not sealed memory of their size");
    m_pixels = pixels;
    m_ratio = buffers->ratio;
    m_frameRead = 0; // new buffers: their first frame need not wait
}

void WebPage::takeFrame(const wire::Message &message)
{
    const std::optional<msg::Frame> frame = decode<msg::Frame>(message);
    if (!frame || frame->buffer > 1 || m_pixels.isEmpty())
        return refuseEngine("the web engine sent a frame of no buffer");
    // The engine draws the next frame of these buffers only once told that
    // the last one is shown: two that came in one read were drawn without
    // waiting (a flood that would keep the screen's thread busy).
    if (m_frameRead == m_process->readCount())
        return refuseEngine("the web engine draws faster than it is told it may");
    m_frameRead = m_process->readCount();
    // Read-only: the buffer is mapped so, and the image never writes to it.
    const uchar *pixels = m_buffers[frame->buffer].data();
    m_image = QImage(pixels, m_pixels.width(), m_pixels.height(), qsizetype(m_pixels.width()) * 4,
                     QImage::Format_ARGB32_Premultiplied);
    ++m_framesShown;
    // From now on only this buffer is read: the engine may write the other.
    if (m_process)
        m_process->sendDroppable(m_view, msg::FrameShown{frame->frame});
    update();
}

void WebPage::takeComposing(const wire::Message &message)
{
    const std::optional<msg::Composing> composing = decode<msg::Composing>(message);
    if (!composing)
        return refuseEngine("the web engine's input state does not read");
    m_composing = composing->enabled;
    m_caret = composing->caret;
    m_hints = Qt::InputMethodHints(int(composing->hints));
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
}

void WebPage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_gone) {
        paintGone(p);
        return;
    }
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

void WebPage::paintGone(QPainter &p)
{
    // The page of an address that cannot be reached, as the engine shows
    // it, with what to do.
    p.fillRect(rect(), Qt::white);
    QFont heading = font();
    heading.setPixelSize(28);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(QColor(32, 33, 36));
    const QRect area = rect().adjusted(40, 40, -40, -40);
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("无法访问此页面"));
    QFont body = font();
    body.setPixelSize(15);
    p.setFont(body);
    p.setPen(QColor(95, 99, 104));
    p.drawText(area.adjusted(0, 56, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("网页已停止响应，请点击刷新重新加载。"));
}

void WebPage::resizeEvent(QResizeEvent *) { sendGeometry(); }

void WebPage::showEvent(QShowEvent *) { sendAll(); }

void WebPage::hideEvent(QHideEvent *) { send(msg::Show{false}); }

void WebPage::sendMouse(QMouseEvent *event)
{
    const msg::Mouse mouse{quint8(event->type()), event->position(), quint32(event->button()),
                           quint32(event->buttons()), quint32(event->modifiers())};
    // Moves pile up in an engine behind on its reading; presses do not.
    if (m_process && event->type() == QEvent::MouseMove)
        m_process->sendDroppable(m_view, mouse);
    else
        send(mouse);
    event->accept();
}

void WebPage::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    sendMouse(event);
}

void WebPage::mouseReleaseEvent(QMouseEvent *event) { sendMouse(event); }

void WebPage::mouseDoubleClickEvent(QMouseEvent *event) { sendMouse(event); }

void WebPage::mouseMoveEvent(QMouseEvent *event) { sendMouse(event); }

void WebPage::wheelEvent(QWheelEvent *event)
{
    send(msg::Wheel{event->position(), event->pixelDelta(), event->angleDelta(),
                    quint32(event->buttons()), quint32(event->modifiers())});
    event->accept();
}

void WebPage::sendKey(QKeyEvent *event)
{
    send(msg::Key{quint8(event->type()), qint32(event->key()), quint32(event->modifiers()),
                  event->text(), event->isAutoRepeat(), event->nativeScanCode(),
                  event->nativeVirtualKey(), event->nativeModifiers()});
    event->accept();
}

void WebPage::keyPressEvent(QKeyEvent *event) { sendKey(event); }

void WebPage::keyReleaseEvent(QKeyEvent *event) { sendKey(event); }

bool WebPage::focusNextPrevChild(bool) { return false; } // Tab moves within the page

void WebPage::focusInEvent(QFocusEvent *) { send(msg::Focus{true}); }

void WebPage::focusOutEvent(QFocusEvent *) { send(msg::Focus{false}); }

void WebPage::leaveEvent(QEvent *)
{
    if (m_process)
        m_process->sendDroppable(m_view, msg::Leave{});
}

void WebPage::inputMethodEvent(QInputMethodEvent *event)
{
    send(msg::Compose{event->preeditString(), event->commitString(),
                      qint32(event->replacementStart()), qint32(event->replacementLength())});
    event->accept();
}

QVariant WebPage::inputMethodQuery(Qt::InputMethodQuery query) const
{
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
