#include "engineview.h"

#include "engine.h"

#include "net/pagereader.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;
namespace msg = wire::msg;

namespace {
// Paints that come together (a page's many parts) make one frame.
constexpr auto kGatherPaints = 4ms;
} // namespace

class EngineView::Page final : public QWebEnginePage
{
public:
    Page(EngineView &owner, QObject *parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    {
    }

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        return m_owner.m_engine.openWindowFor(m_owner.m_id);
    }
    // The page's own dialogs are not shown: the shell has no place for them.
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    void javaScriptAlert(const QUrl &, const QString &) override { }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }

private:
    EngineView &m_owner;
};

EngineView::EngineView(qint32 id, Engine &engine)
    : m_id(id)
    , m_engine(engine)
    , m_view(new QWebEngineView)
{
    m_captureTimer.setSingleShot(true);
    m_captureTimer.setInterval(kGatherPaints);
    connect(&m_captureTimer, &QTimer::timeout, this, &EngineView::capture);
    auto *page = new Page(*this, m_view);
    m_view->setPage(page);
    // An address that cannot be reached shows the system's own page, the
    // one the hidden reader serves, instead of the engine's.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) { loadingChanged(info); });
    connect(m_view, &QWebEngineView::loadStarted, this,
            [this] { m_engine.send(m_id, msg::Loading{true}); });
    connect(m_view, &QWebEngineView::loadFinished, this,
            [this](bool) { m_engine.send(m_id, msg::Loading{false}); });
    connect(m_view, &QWebEngineView::titleChanged, this,
            [this](const QString &title) { m_engine.send(m_id, msg::Title{title}); });
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl &url) { m_engine.send(m_id, msg::Location{url}); });
    m_view->move(0, 0);
    m_view->show();
}

EngineView::~EngineView() { delete m_view.data(); }

QWindow *EngineView::window() const { return m_view ? m_view->windowHandle() : nullptr; }

bool EngineView::owns(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == m_view)
            return true;
    }
    return false;
}

void EngineView::resize(QSize size, qreal ratio)
{
    if (size.isEmpty() || !(ratio > 0) || !m_view)
        return;
    m_view->resize(size);
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (pixels != m_pixels || ratio != m_ratio) {
        m_pixels = pixels;
        m_ratio = ratio;
        const qint64 bytes = wire::frameBytes(pixels);
        if (!m_buffers[0].create(bytes) || !m_buffers[1].create(bytes)) {
            qWarning("no memory for the frames of a view of %dx%d", pixels.width(),
                     pixels.height());
            m_pixels = {};
            return;
        }
        m_next = 0;
        m_waiting = false;
        // Their memory goes over the frame socket first, then the message
        // that names it: the shell finds it there when the message comes.
        const quint32 generation = m_engine.sendBuffers(m_buffers[0].fd(), m_buffers[1].fd());
        m_buffers[0].closeFd();
        m_buffers[1].closeFd();
        m_engine.send(m_id, msg::Buffers{generation, m_pixels, m_ratio});
    }
    paintedSoon();
}

void EngineView::setShown(bool shown)
{
    m_shown = shown;
    if (shown)
        paintedSoon();
}

void EngineView::paintedSoon()
{
    if (m_capturing)
        return;
    m_dirty = true;
    if (m_shown && !m_waiting && !m_captureTimer.isActive())
        m_captureTimer.start();
}

void EngineView::frameShown(quint32 frame)
{
    if (!m_waiting || frame != m_frame)
        return;
    m_waiting = false;
    m_next ^= 1;
    if (m_dirty)
        paintedSoon();
}

void EngineView::capture()
{
    if (!m_shown || m_waiting || m_pixels.isEmpty() || !m_view)
        return;
    m_dirty = false;
    wire::SharedFrame &buffer = m_buffers[size_t(m_next)];
    QImage image(buffer.data(), m_pixels.width(), m_pixels.height(),
                 qsizetype(m_pixels.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_ratio);
    image.fill(Qt::white);
    {
        const QScopedValueRollback capturing(m_capturing, true);
        QPainter p(&image);
        m_view->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        // The page's menus and lists are windows of their own here: each is
        // drawn where it stands over the view.
        const auto children = m_view->findChildren<QWidget *>();
        for (QWidget *w : children) {
            if (w->isWindow() && w->isVisible())
                w->render(&p, w->mapToGlobal(QPoint()) - m_view->mapToGlobal(QPoint()), QRegion(),
                          QWidget::DrawChildren | QWidget::DrawWindowBackground);
        }
    }
    ++m_frame;
    m_waiting = true;
    m_engine.send(m_id, msg::Frame{m_frame, quint8(m_next)});
}

void EngineView::navigate(const QUrl &url)
{
    if (m_view)
        m_view->setUrl(url);
}

void EngineView::refresh()
{
    if (!m_view)
        return;
    // The error page stands in for the address: a refresh tries that again.
    if (m_failedUrl.isValid())
        m_view->setUrl(m_failedUrl);
    else
        m_view->reload();
}

void EngineView::setFocused(bool focused)
{
    if (!m_view)
        return;
    if (focused) {
        m_view->activateWindow();
        m_view->setFocus(Qt::OtherFocusReason);
    } else {
        m_view->clearFocus();
    }
}

void EngineView::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // The error page itself loads under the failed address (or as data).
        if (info.url() != m_failedUrl && info.url().scheme() != QLatin1String("data"))
            m_failedUrl.clear();
        return;
    }
    // Failures of the connection, the name or the certificate; a page the
    // server answered (a 404 with its own page) is shown as it came, and a
    // load stopped by another one (aborted, -3) is no failure.
    constexpr int kAborted = -3;
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus
        || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain
        || info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain
        || info.errorCode() == kAborted)
        return;
    const QUrl failed = info.url();
    m_view->setHtml(host::PageReader::errorPage(failed), failed);
    m_failedUrl = failed;
}
