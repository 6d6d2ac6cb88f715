/*
 * Runs the browser side of a pipe protocol with the shell. Bytes arrive on standard input,
 * m_reader splits them into messages, and handle dispatches them to EngineView objects keyed by
 * id, while replies go out through write on m_output. Input messages become Qt mouse, wheel, key
 * and input-method events sent to a view's window. An application-wide event filter reports
 * paints, cursor shapes and context menus of owned widgets back to the shell. The shell's first
 * message must be a Hello of the same protocol version. Windows that pages open themselves take
 * ids counted down from m_nextOwnId.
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

using wire::decode;
using wire::Kind;
using wire::Message;
namespace msg = wire::msg;

Engine::Engine(int output, int frames)
    : m_output(output)
    , m_frames(frames)
    , m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    // Id 0 addresses the engine rather than a view, as the Pong reply also does.
    send(0, msg::Hello{});
    // Non-blocking, so readInput can drain everything available without stalling the event loop.
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    connect(m_input, &QSocketNotifier::activated, this, &Engine::readInput);
    // Installed on the application, the filter sees events of every widget, including the ones
    // inside the web views.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusObjectChanged, this, &Engine::reportComposing);
    connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, this,
            &Engine::reportComposing);
}

Engine::~Engine()
{
    qApp->removeEventFilter(this);
    // The views hold a reference to this engine, so they are released here while its other members
    // still exist.
    m_views.clear();
}

void Engine::write(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // Loops over partial writes and retries EINTR. A zero or failed write ends the event loop with
    // code 0 and drops the rest of the bytes.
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
    // Reads until read would block, reaches end of input or fails; every chunk is appended before
    // any message is handled.
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0) {
            m_reader.append(QByteArray(chunk, qsizetype(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // At end of input the notifier is disabled so it stops firing on the closed descriptor;
        // messages already buffered are still handled below.
        if (n == 0) {
            // The shell closed the browser, or ended: so does the engine.
            m_input->setEnabled(false);
            QCoreApplication::exit(0);
        }
        break;
    }
    while (const auto message = m_reader.next())
        handle(*message);
    // A reader that can no longer frame messages ends the engine with code 1.
    if (m_reader.broken()) {
        qWarning("the shell's messages cannot be read; ending");
        QCoreApplication::exit(1);
    }
}

quint32 Engine::sendBuffers(int first, int second)
{
    // Every call yields a new generation, returned even when sending fails.
    const quint32 generation = ++m_generation;
    if (!m_frames.send(generation, first, second))
        qWarning("the frames' memory could not be sent");
    return generation;
}

EngineView *Engine::find(qint32 id) const
{
    const auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second.get();
}

QWebEnginePage *Engine::openWindowFor(qint32 opener)
{
    // Post-decrement: this window takes the current value and the next one gets one less.
    const qint32 id = m_nextOwnId--;
    auto view = std::make_unique<EngineView>(id, *this);
    QWebEnginePage *page = view->view()->page();
    m_views.emplace(id, std::move(view));
    // Sent under the opener's id so the shell knows which view opened the window.
    send(opener, msg::NewWindow{id});
    return page;
}

void Engine::handle(const Message &message)
{
    // The shell's first word is its Hello, of this protocol's version.
    if (!m_greeted) {
        const auto hello = decode<msg::Hello>(message);
        if (!hello || hello->version != wire::kProtocolVersion) {
            qWarning("the shell speaks another protocol; ending");
            QCoreApplication::exit(1);
            return;
        }
        m_greeted = true;
        return;
    }
    // A Ping is answered whatever view it names.
    if (const auto ping = decode<msg::Ping>(message)) {
        send(0, msg::Pong{ping->serial});
        return;
    }
    // A repeated Open for an existing id keeps the view that is already there.
    if (message.kind == Kind::Open) {
        if (!find(message.view))
            m_views.emplace(message.view, std::make_unique<EngineView>(message.view, *this));
        return;
    }
    EngineView *view = find(message.view);
    // Messages for unknown ids are dropped.
    if (!view)
        return; // closed meanwhile
    switch (message.kind) {
    case Kind::Close:
        // Erasing destroys the EngineView, so view must not be used after this.
        m_views.erase(message.view);
        return;
    case Kind::Resize:
        if (const auto resize = decode<msg::Resize>(message))
            view->resize(resize->size, resize->ratio);
        return;
    case Kind::Show:
        if (const auto show = decode<msg::Show>(message))
            view->setShown(show->shown);
        return;
    case Kind::FrameShown:
        if (const auto shown = decode<msg::FrameShown>(message))
            view->frameShown(shown->frame);
        return;
    case Kind::Navigate:
        if (const auto navigate = decode<msg::Navigate>(message))
            view->navigate(navigate->url);
        return;
    case Kind::Refresh:
        view->refresh();
        return;
    case Kind::RunScript:
        if (const auto script = decode<msg::RunScript>(message)) {
            const qint32 id = message.view;
            const qint32 request = script->request;
            // The request number travels back with the result so the shell can match the reply;
            // the result is sent as its string conversion.
            view->view()->page()->runJavaScript(
                    script->source, [this, id, request](const QVariant &result) {
                        send(id, msg::ScriptResult{request, result.toString()});
                    });
        }
        return;
    case Kind::Focus:
        if (const auto focus = decode<msg::Focus>(message))
            view->setFocused(focus->focused);
        return;
    // All remaining kinds are input events for the view.
    default:
        input(*view, message);
        return;
    }
}

void Engine::input(EngineView &view, const Message &message)
{
    QWindow *window = view.window();
    // Input for a view that has no window yet is dropped.
    if (!window)
        return;
    // Events get the message's point as local and window position, plus this origin as global. A
    // point (10,20) with origin (100,50) gives global (110,70).
    const QPointF origin = view.view()->mapToGlobal(QPointF(0, 0));
    switch (message.kind) {
    case Kind::Mouse: {
        const auto mouse = decode<msg::Mouse>(message);
        if (!mouse)
            return;
        const auto t = QEvent::Type(mouse->type);
        // Only these four types are built into mouse events; any other number is ignored.
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease
            && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
            return;
        QMouseEvent event(t, mouse->at, mouse->at, mouse->at + origin,
                          Qt::MouseButton(mouse->button), Qt::MouseButtons(mouse->buttons),
                          Qt::KeyboardModifiers(mouse->modifiers));
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    case Kind::Wheel: {
        const auto wheel = decode<msg::Wheel>(message);
        if (!wheel)
            return;
        QWheelEvent event(wheel->at, wheel->at + origin, wheel->pixels, wheel->angle,
                          Qt::MouseButtons(wheel->buttons), Qt::KeyboardModifiers(wheel->modifiers),
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    case Kind::Key: {
        const auto key = decode<msg::Key>(message);
        if (!key)
            return;
        const auto t = QEvent::Type(key->type);
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease)
            return;
        QKeyEvent event(t, key->key, Qt::KeyboardModifiers(key->modifiers), key->scanCode,
                        key->virtualKey, key->nativeModifiers, key->text, key->repeat);
        QCoreApplication::sendEvent(window, &event);
        return;
    }
    case Kind::Compose: {
        const auto compose = decode<msg::Compose>(message);
        if (!compose)
            return;
        QObject *focus = QGuiApplication::focusObject();
        // Composition goes only to a focused object inside this same view.
        if (!focus || owner(focus) != &view)
            return;
        QInputMethodEvent event(compose->preedit, {});
        event.setCommitString(compose->commit, compose->replaceFrom, compose->replaceLength);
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
    // Only widgets are matched, so a non-widget focus object yields null.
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
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
    QCoreApplication::sendEvent(focus, &query);
    // The caret comes in the focus widget's coordinates and is moved into the view widget's before
    // being sent.
    QRect caret = query.value(Qt::ImCursorRectangle).toRect();
    if (const auto *widget = qobject_cast<const QWidget *>(focus))
        caret.moveTopLeft(widget->mapTo(view->view(), caret.topLeft()));
    send(view->id(),
         msg::Composing{query.value(Qt::ImEnabled).toBool(), caret,
                        quint32(query.value(Qt::ImHints).toUInt())});
}

bool Engine::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Hide:
        // A hide is reported like a paint, because both change what the view shows.
        if (EngineView *view = owner(watched))
            view->paintedSoon();
        break;
    case QEvent::CursorChange:
        if (EngineView *view = owner(watched)) {
            // owner returns a view only for widgets, so watched is a QWidget here.
            const auto *widget = static_cast<QWidget *>(watched);
            send(view->id(), msg::Cursor{qint32(widget->cursor().shape())});
        }
        break;
    case QEvent::Show:
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            if (EngineView *view = owner(menu)) {
                QStringList texts;
                const auto actions = menu->actions();
                for (const QAction *a : actions)
                    texts << (a->isSeparator() ? QString() : a->text());
                send(view->id(), msg::Menu{texts});
            }
        }
        break;
    default:
        break;
    }
    // The filter never consumes an event; every event goes on to its target.
    return QObject::eventFilter(watched, event);
}
