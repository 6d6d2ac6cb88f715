#include "element.h"

#include "accessible.h"
#include "lock.h"
#include "units.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace host {

// Routes a widget's input to its element. Owned by the widget, so it lives as
// long as the widget; the element clears the back pointer when it goes first.
class ElementEvents final : public QObject
{
public:
    ElementEvents(QWidget *widget, Element *element)
        : QObject(widget)
        , m_element(element)
    {
    }
    Element *m_element;

    // Enter or Space on a focused control is a click on it.
    bool activatesOn(const QKeyEvent *key) const
    {
        const QWidget *w = m_element->widget();
        return w && w->hasFocus() && isControl(w) && key->modifiers() == Qt::NoModifier
                && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                    || key->key() == Qt::Key_Space);
    }

    // The Menu key or Shift+F10 on a focused control is a right click on
    // it, as in any desktop.
    bool opensMenuOn(const QKeyEvent *key) const
    {
        const QWidget *w = m_element->widget();
        return w && w->hasFocus() && isControl(w)
                && ((key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier)
                    || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier));
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_element)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return m_element->dispatchMouse(event);
        case QEvent::KeyPress:
            if (activatesOn(static_cast<QKeyEvent *>(event))) {
                m_element->activate();
                return true;
            }
            if (opensMenuOn(static_cast<QKeyEvent *>(event)) && m_element->onMouseDown) {
                m_element->activate(Qt::RightButton);
                return true;
            }
            return m_element->dispatchKey(event);
        default:
            return false;
        }
    }
};

namespace {

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    default:
        return 0;
    }
}

int buttonsCode(Qt::MouseButtons bs)
{
    int code = 0;
    if (bs & Qt::LeftButton)
        code |= LeftButton;
    if (bs & Qt::RightButton)
        code |= RightButton;
    if (bs & Qt::MiddleButton)
        code |= MiddleButton;
    return code;
}

int shiftCode(Qt::KeyboardModifiers m)
{
    int code = 0;
    if (m & Qt::ShiftModifier)
        code |= ShiftKey;
    if (m & Qt::ControlModifier)
        code |= CtrlKey;
    if (m & Qt::AltModifier)
        code |= AltKey;
    return code;
}

} // namespace

Element::Element(QWidget *widget)
    : m_widget(widget)
{
    widget->setMouseTracking(true);
    auto *filter = new ElementEvents(widget, this);
    widget->installEventFilter(filter);
    m_filters.emplace_back(filter);
    m_geometry = QRectF(widget->x() * kTwipsPerPixel, widget->y() * kTwipsPerPixel,
                        widget->width() * kTwipsPerPixel, widget->height() * kTwipsPerPixel);
}

Element::~Element()
{
    // The filters live as long as their widgets; tell them this element is
    // gone.
    for (const QPointer<ElementEvents> &f : m_filters) {
        if (f)
            f->m_element = nullptr;
    }
}

MouseHandler onLeft(std::function<void()> action)
{
    return [action = std::move(action)](int button, int, double, double) {
        if (button == LeftButton)
            action();
    };
}

void Element::activate(Qt::MouseButton button)
{
    // A key or a screen reader reaches controls a mouse cannot: a hidden
    // one, or one behind the lock. Only a control that may act now does.
    if (!mayAct(widget()))
        return;
    const std::function<void()> act = onActivate;
    if (act && button == Qt::LeftButton) {
        act();
        return;
    }
    // A click at the middle: down, then up, as the mouse would send them.
    // The down may unload the element's form, and with it the widget.
    QPointer<QWidget> w = widget();
    if (!w)
        return;
    const QPointF mid = QRectF(w->rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, mid, w->mapToGlobal(mid), button, button,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    if (!w)
        return;
    QMouseEvent up(QEvent::MouseButtonRelease, mid, w->mapToGlobal(mid), button, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

void Element::activateWidget(QWidget *widget)
{
    if (!widget)
        return;
    for (QObject *child : widget->children()) {
        if (auto *events = dynamic_cast<ElementEvents *>(child); events && events->m_element) {
            events->m_element->activate();
            return;
        }
    }
}

void Element::listenTo(QWidget *widget)
{
    widget->setMouseTracking(true);
    auto *filter = new ElementEvents(widget, this);
    widget->installEventFilter(filter);
    m_filters.emplace_back(filter);
}

void Element::setLeft(double left) { setGeometry(left, top(), width(), height()); }

void Element::setTop(double top) { setGeometry(left(), top, width(), height()); }

void Element::setWidth(double width) { setGeometry(left(), top(), width, height()); }

void Element::setHeight(double height) { setGeometry(left(), top(), width(), height); }

void Element::move(double left, double top) { setGeometry(left, top, width(), height()); }

void Element::setGeometry(double left, double top, double width, double height)
{
    // Sizes below zero are not shown, as a host control would refuse them.
    m_geometry = QRectF(left, top, std::max(width, 0.0), std::max(height, 0.0));
    applyGeometry();
    geometryChanged();
}

void Element::applyGeometry()
{
    if (!m_widget)
        return;
    const int x = twipsToPixels(m_geometry.left());
    const int y = twipsToPixels(m_geometry.top());
    const int r = twipsToPixels(m_geometry.left() + m_geometry.width());
    const int b = twipsToPixels(m_geometry.top() + m_geometry.height());
    m_widget->setGeometry(x, y, std::max(r - x, 0), std::max(b - y, 0));
}

bool Element::isVisible() const { return m_widget && !m_widget->isHidden(); }

void Element::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

bool Element::isEnabled() const { return m_widget && m_widget->isEnabled(); }

void Element::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

bool Element::dispatchMouse(QEvent *event)
{
    auto *me = static_cast<QMouseEvent *>(event);
    const double x = me->position().x() * kTwipsPerPixel;
    const double y = me->position().y() * kTwipsPerPixel;
    const int shift = shiftCode(me->modifiers());
    // A handler may unload the element's form, which destroys this element:
    // everything read of it is read before the handler runs.
    const bool consumes = m_consumesMouse;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const MouseHandler h = onMouseDown;
        const bool handles = bool(h) || bool(onMouseUp) || bool(onClick) || bool(onDoubleClick);
        if (h)
            h(buttonCode(me->button()), shift, x, y);
        return handles && consumes;
    }
    case QEvent::MouseButtonRelease: {
        const MouseHandler h = onMouseUp;
        const std::function<void()> click = onClick;
        const bool inside = m_widget && m_widget->rect().contains(me->position().toPoint());
        if (h)
            h(buttonCode(me->button()), shift, x, y);
        if (click && me->button() == Qt::LeftButton && inside)
            click();
        return (bool(h) || bool(click)) && consumes;
    }
    case QEvent::MouseMove: {
        const MouseHandler h = onMouseMove;
        if (h)
            h(buttonsCode(me->buttons()), shift, x, y);
        return bool(h) && consumes;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click arrives only as this event; the
        // forms expect down, up, double click, up, so no down is sent here.
        const std::function<void()> h = onDoubleClick;
        const bool handles = (bool(h) || bool(onMouseDown)) && consumes;
        if (h && me->button() == Qt::LeftButton)
            h();
        return handles;
    }
    default:
        return false;
    }
}

bool Element::dispatchKey(QEvent *event)
{
    auto *ke = static_cast<QKeyEvent *>(event);
    const KeyPressHandler press = onKeyPress;
    if (!press)
        return false;
    int ascii = 0;
    switch (ke->key()) {
    // Editing and moving keys are the box's own, never typed text (Delete
    // carries a control character as its text).
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return false;
    case Qt::Key_Backspace:
        ascii = 8;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ascii = 13;
        break;
    case Qt::Key_Escape:
        ascii = 27;
        break;
    default:
        if (!ke->text().isEmpty())
            ascii = ke->text().at(0).unicode();
        break;
    }
    if (ascii == 0)
        return false;
    press(ascii);
    return ascii == 0;
}

} // namespace host
