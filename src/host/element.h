#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

namespace host {

// Mouse buttons and shift states as the handlers receive them.
enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftState : int { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
// Called for each typed character; set keyAscii to 0 to discard it.
using KeyPressHandler = std::function<void(int &keyAscii)>;

// A mouse handler that runs action for the left button only, as most of
// the system's buttons do.
MouseHandler onLeft(std::function<void()> action);

class ElementEvents;

// One element of a form: a real Qt widget placed from its geometry in twips,
// with handlers that receive coordinates in twips relative to the element.
class Element
{
public:
    explicit Element(QWidget *widget);
    virtual ~Element();
    Q_DISABLE_COPY_MOVE(Element)

    QWidget *widget() const { return m_widget; }

    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }
    QRectF geometry() const { return m_geometry; }
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void move(double left, double top);
    void setGeometry(double left, double top, double width, double height);

    bool isVisible() const;
    void setVisible(bool visible);
    bool isEnabled() const;
    void setEnabled(bool enabled);

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    KeyPressHandler onKeyPress;
    // What Enter or Space on the focused control, or a screen reader's
    // press, does; a left click at its middle when unset. The Menu key (or
    // Shift+F10) is a right click at its middle.
    std::function<void()> onActivate;
    void activate(Qt::MouseButton button = Qt::LeftButton);
    // The element a widget shows, activated; nothing for another widget.
    static void activateWidget(QWidget *widget);

    // Entry points of the event filter; each copies its handler before the
    // call because a handler may unload the form this element belongs to.
    bool dispatchMouse(QEvent *event);
    bool dispatchKey(QEvent *event);

protected:
    virtual void geometryChanged() { }
    void applyGeometry();
    // Input of another widget (a scroll area's viewport) goes to the handlers
    // too.
    void listenTo(QWidget *widget);
    // Whether mouse events with handlers stop there; a list keeps its own
    // selection behaviour and still tells the handlers.
    void setConsumesMouse(bool consumes) { m_consumesMouse = consumes; }

private:
    QPointer<QWidget> m_widget;
    std::vector<QPointer<ElementEvents>> m_filters;
    QRectF m_geometry;
    bool m_consumesMouse = true;
};

} // namespace host
