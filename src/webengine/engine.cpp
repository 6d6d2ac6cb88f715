/*
 * Runs web views on behalf of a separate shell process. Messages arrive on standard input, are
 * decoded by m_reader and dispatched by id to the EngineView objects in m_views. Replies and
 * notices go out through the m_output descriptor. An application-wide event filter and the
 * input-method signals watch the views' widgets and report painting, cursor shapes, menus and
 * composition. The engine ends when either pipe closes or the input cannot be decoded.
 */
#include "engine.h"

#include "engineview.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QSocketNotifier>
#include <QWebEngineView>
#include <QWindow>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using host::web::Fields;
using host::web::Kind;
using host::web::Message;

Engine::Engine(int output)
    : m_output(output)
    , m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    // Non-blocking standard input lets readInput drain everything available and stop when read
    // would block, instead of stalling the event loop.
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    connect(m_input, &QSocketNotifier::activated, this, &Engine::readInput);
    // The filter sees every object's events, so eventFilter can pick out those of the views'
    // widgets.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusObjectChanged, this, &Engine::reportComposing);
    connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, this,
            &Engine::reportComposing);
}

Engine::~Engine()
{
    // The filter goes before the views, so events raised while they are destroyed never reach
    // owner() walking a map being cleared.
    qApp->removeEventFilter(this);
    m_views.clear();
}

void Engine::write(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // Loops because write may take only part of the bytes; an interrupted call is retried.
    while (left > 0) {
        const ssize_t n = ::write(m_output, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The shell is gone: nothing to draw for any more.
            QCoreApplication::exit(0);
            return;
        }
        p += n;
        left -= n;
    }
}

void Engine::readInput()
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0) {
            m_reader.append(QByteArray(chunk, qsizetype(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            // The shell closed the browser, or ended: so does the engine.
            m_input->setEnabled(false);
            QCoreApplication::exit(0);
        }
        break;
    }
    // Every message the reader can yield is handled before a broken stream ends the engine with
    // status 1.
    while (const auto message = m_reader.next())
        handle(*message);
    if (m_reader.broken()) {
        qWarning("the shell's messages cannot be read; ending");
        QCoreApplication::exit(1);
    }
}

EngineView *Engine::find(qint32 id) const
{
    const auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second.get();
}

QWebEnginePage *Engine::openWindowFor(qint32 opener)
{
    // Windows the engine opens take ids counted down from m_nextOwnId. The shell learns the new id
    // and its opener through NewWindow, and the new view's page is returned to receive the
    // window's content.
    const qint32 id = m_nextOwnId--;
    auto view = std::make_unique<EngineView>(id, *this);
    QWebEnginePage *page = view->view()->page();
    m_views.emplace(id, std::move(view));
    send(Kind::NewWindow, opener, id);
    return page;
}

void Engine::handle(const Message &message)
{
    // Fields reads the payload in order. Each case acts only when every field decoded, so a short
    // or malformed message is ignored.
    Fields in(message);
    if (message.kind == Kind::Open) {
        // A repeated Open for an existing id keeps the existing view.
        if (!find(message.view))
            m_views.emplace(message.view, std::make_unique<EngineView>(message.view, *this));
        return;
    }
    EngineView *view = find(message.view);
    if (!view)
        return; // closed meanwhile
    switch (message.kind) {
    case Kind::Close:
        // Erasing destroys the view, so later messages for this id fall to the unknown-id check
        // above.
        m_views.erase(message.view);
        return;
    case Kind::Resize: {
        QSize size;
        qreal ratio = 1;
        if ((in >> size >> ratio).ok())
            view->resize(size, ratio);
        return;
    }
    case Kind::Show: {
        bool shown = false;
        if ((in >> shown).ok())
            view->setShown(shown);
        return;
    }
    case Kind::FrameShown: {
        quint32 frame = 0;
        if ((in >> frame).ok())
            view->frameShown(frame);
        return;
    }
    case Kind::Navigate: {
        QUrl url;
        if ((in >> url).ok())
            view->navigate(url);
        return;
    }
    case Kind::Refresh:
        view->refresh();
        return;
    case Kind::RunScript: {
        qint32 request = 0;
        QString source;
        if (!(in >> request >> source).ok())
            return;
        // The callback captures the id and request number, not the view. The reply carries both so
        // the shell can pair the result, sent as a string, with its request.
        const qint32 id = message.view;
        view->view()->page()->runJavaScript(source, [this, id, request](const QVariant &result) {
            send(Kind::ScriptResult, id, request, result.toString());
        });
        return;
    }
    case Kind::Focus: {
        bool focused = false;
        if ((in >> focused).ok())
            view->setFocused(focused);
        return;
    }
    default:
        input(*view, message);
        return;
    }
}

void Engine::input(EngineView &view, const Message &message)
{
    QWindow *window = view.window();
    // Without a window there is nothing to send input to, so the message is dropped.
    if (!window)
        return;
    Fields in(message);
    // The view's top-left in global coordinates; adding it to a view-local point gives the global
    // position the events carry.
    const QPointF origin = view.view()->mapToGlobal(QPointF(0, 0));
    switch (message.kind) {
    case Kind::Mouse: {
        quint8 type = 0;
        QPointF at;
        quint32 button = 0, buttons = 0, modifiers = 0;
        if (!(in >> type >> at >> button >> buttons >> modifiers).ok())
            return;
        // Only the four mouse event types are accepted, so an arbitrary type number cannot produce
        // some other event.
        const auto t = QEvent::Type(type);
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease
            && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
            return;
        QMouseEvent event(t, at, at, at + origin, Qt::MouseButton(button),
                          Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    case Kind::Wheel: {
        QPointF at;
        QPoint pixels, angle;
        quint32 buttons = 0, modifiers = 0;
        if (!(in >> at >> pixels >> angle >> buttons >> modifiers).ok())
            return;
        QWheelEvent event(at, at + origin, pixels, angle, Qt::MouseButtons(buttons),
                          Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    case Kind::Key: {
        quint8 type = 0;
        qint32 key = 0;
        quint32 modifiers = 0, scanCode = 0, virtualKey = 0, nativeModifiers = 0;
        QString text;
        bool repeat = false;
        if (!(in >> type >> key >> modifiers >> text >> repeat >> scanCode >> virtualKey
              >> nativeModifiers)
                     .ok())
            return;
        const auto t = QEvent::Type(type);
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease)
            return;
        QKeyEvent event(t, key, Qt::KeyboardModifiers(modifiers), scanCode, virtualKey,
                        nativeModifiers, text, repeat);
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    case Kind::Compose: {
        QString preedit, commit;
        qint32 from = 0, length = 0;
        if (!(in >> preedit >> commit >> from >> length).ok())
            return;
        QObject *focus = QGuiApplication::focusObject();
        // Composition goes only to a focused object inside this view; otherwise it is dropped, so
        // text composed for one view never reaches another.
        if (!focus || owner(focus) != &view)
            return;
        // The preedit carries no attributes. The commit string replaces length characters starting
        // at an offset from the cursor, as QInputMethodEvent defines.
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit, from, length);
        QCoreApplication::sendEvent(focus, &event);
        return;
    }
    case Kind::Leave: {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    default:
        return;
    }
}

EngineView *Engine::owner(const QObject *object) const
{
    // Only widgets can belong to a view; the first view that owns the widget is returned.
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget)
        return nullptr;
    for (const auto &[id, view] : m_views) {
        if (view->owns(widget))
            return view.get();
    }
    return nullptr;
}

void Engine::reportComposing()
{
    QObject *focus = QGuiApplication::focusObject();
    EngineView *view = owner(focus);
    if (!view)
        return;
    // Asks the focused object whether input methods are enabled, where its caret is and which
    // hints apply.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
    QCoreApplication::sendEvent(focus, &query);
    QRect caret = query.value(Qt::ImCursorRectangle).toRect();
    // The caret arrives in the focus widget's coordinates and is moved into the view's. A
    // non-widget focus object's rectangle is sent as reported.
    if (const auto *widget = qobject_cast<const QWidget *>(focus))
        caret.moveTopLeft(widget->mapTo(view->view(), caret.topLeft()));
    send(Kind::Composing, view->id(), query.value(Qt::ImEnabled).toBool(), caret,
         quint32(query.value(Qt::ImHints).toUInt()));
}

bool Engine::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Hide:
        if (EngineView *view = owner(watched))
            view->paintedSoon();
        break;
    case QEvent::CursorChange:
        if (EngineView *view = owner(watched)) {
            // owner() returns a view only for a QWidget, so the static cast holds.
            const auto *widget = static_cast<QWidget *>(watched);
            send(Kind::Cursor, view->id(), qint32(widget->cursor().shape()));
        }
        break;
    case QEvent::Show:
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            if (EngineView *view = owner(menu)) {
                QStringList texts;
                const auto actions = menu->actions();
                for (const QAction *a : actions)
                    texts << (a->isSeparator() ? QString() : a->text());
                send(Kind::Menu, view->id(), texts);
            }
        }
        break;
    default:
        break;
    }
    // Events are only observed, never consumed: the base filter's answer lets them continue to
    // their target.
    return QObject::eventFilter(watched, event);
}
