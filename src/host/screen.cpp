#include "screen.h"

#include "accessible.h"
#include "form.h"
#include "framelog.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace host {

namespace {

int shiftOf(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0)
            | ((m & Qt::AltModifier) ? 4 : 0);
}
} // namespace

Screen::Screen(QSize pixels, QWidget *parent)
    : QWidget(parent)
    , m_pacer(this)
    , m_lock(*this)
    , m_focus(*this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(pixels);
    setFixedSize(pixels);
    qApp->installEventFilter(this);
    installAccessibility(this);
}

Screen::~Screen() { qApp->removeEventFilter(this); }

QSize Screen::devicePixels() const
{
    const double ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

double Screen::widthTwips() const { return width() * twipsPerPixelX(); }

double Screen::heightTwips() const { return height() * twipsPerPixelY(); }

void Screen::resizeTo(QSize pixels)
{
    if (pixels.isEmpty() || pixels == size())
        return;
    setFixedSize(pixels);
    resize(pixels);
    // In the order they were made: the service window first, whose record
    // of the screen the others read.
    const std::vector<Form *> forms = m_forms;
    for (Form *f : forms)
        f->screenResized();
    if (onResized)
        onResized();
    updateWhole();
}

void Screen::registerForm(Form *form) { m_forms.push_back(form); }

void Screen::unregisterForm(Form *form)
{
    std::erase(m_forms, form);
    std::erase(m_topmost, form);
    m_lock.forget(form);
    m_focus.forget(form);
    if (m_active == form)
        m_active = nullptr;
}

void Screen::raiseForm(Form *form)
{
    if (!form->isLoaded())
        return;
    form->surface()->raise();
    if (form->isTopmost()) {
        std::erase(m_topmost, form);
        m_topmost.push_back(form);
    }
    raiseTopmost();
}

void Screen::raiseTopmost()
{
    for (Form *f : m_topmost) {
        if (f->isLoaded())
            f->surface()->raise();
    }
    // The ring stays over every window.
    m_focus.placeMark();
}

void Screen::topmostChanged(Form *form)
{
    std::erase(m_topmost, form);
    if (form->isTopmost())
        m_topmost.push_back(form);
    if (form->isLoaded())
        form->surface()->raise();
    raiseTopmost();
}

void Screen::formHiding(Form *form) { m_focus.formHiding(form); }

void Screen::formHidden(Form *form)
{
    if (!form->isLoaded())
        std::erase(m_topmost, form);
    m_focus.formHidden(form, m_active);
    if (m_active != form)
        return;
    m_active = nullptr;
    form->deactivated();
    if (m_active)
        return; // the hook chose a form itself
    const std::vector<Form *> order = stackedForms();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Form *f = *it;
        if (f != form && f->isVisible() && f->takesKeys()) {
            activate(f);
            m_focus.focusInto(f);
            return;
        }
    }
    // Nothing left to take the keys: the screen keeps them.
    setFocus();
}

std::vector<Form *> Screen::stackedForms() const
{
    std::vector<Form *> order;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        for (Form *f : m_forms) {
            if (f->isLoaded() && f->surface() == w) {
                order.push_back(f);
                break;
            }
        }
    }
    return order;
}

void Screen::focusInto(Form *form) { m_focus.focusInto(form); }

void Screen::formShown(Form *form)
{
    const bool newcomer = m_active != form;
    activate(form);
    // Opened by the keyboard, a window has the keys where the ring shows
    // them; opened by the mouse, they wait for a click or a key.
    if (newcomer && m_focus.keyboardMode() && m_active == form)
        m_focus.focusInto(form);
}

void Screen::activate(Form *form)
{
    if (m_active == form)
        return;
    Form *old = m_active;
    m_active = form;
    if (old)
        old->deactivated();
    if (form && m_active == form)
        form->activated();
    m_focus.placeMark();
}

void Screen::end(int exitCode)
{
    if (m_ended)
        return;
    m_ended = true;
    m_exitCode = exitCode;
    if (onEnd)
        onEnd(exitCode);
}

Form *Screen::formOf(const QWidget *widget) const
{
    while (widget && widget->parentWidget() != this)
        widget = widget->parentWidget();
    if (!widget)
        return nullptr;
    for (Form *f : m_forms) {
        if (f->isLoaded() && const_cast<Form *>(f)->surface() == widget)
            return f;
    }
    return nullptr;
}

void Screen::updateWhole()
{
    update();
    for (Form *form : m_forms) {
        if (form->isLoaded() && form->isVisible())
            form->surface()->update();
    }
}

bool Screen::event(QEvent *event)
{
    // A repaint of the screen: its paint and its upload to the display.
    if (event->type() != QEvent::UpdateRequest)
        return QWidget::event(event);
    if (m_pacer.holdBack())
        return true;
    const bool logged = frameLogOn();
    const qint64 start = logged ? QDateTime::currentMSecsSinceEpoch() : 0;
    QElapsedTimer timer;
    if (logged)
        timer.start();
    const bool done = QWidget::event(event);
    m_pacer.painted();
    if (logged)
        logFrame(start, timer.nsecsElapsed() / 1000);
    if (onFramePainted)
        onFramePainted();
    return done;
}

void Screen::pressed(QWidget *w, bool spontaneous)
{
    // A real click puts the keyboard's ring away; a control pressed by the
    // keyboard (a click sent to it) does not.
    if (spontaneous)
        m_focus.setKeyboardMode(false);
    Form *f = formOf(w);
    if (!f)
        return;
    if (f->raisesOnClick())
        raiseForm(f);
    if (f->takesKeys()) {
        activate(f);
        // The keys follow the click: typing goes to this form, not to a box
        // of the form that had them before.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || formOf(focus) != f)
            m_focus.focusInto(f);
    } else if (m_active && m_active != f) {
        // A bar or a menu takes no keys, but a click on it is still a click
        // away from the window that has them.
        m_active->deactivated();
    }
}

bool Screen::keyPressed(QWidget *w, QKeyEvent *ke)
{
    // A key press not taken by a widget travels up to its parents and
    // passes here again; preview it only at its first receiver, the focus
    // widget (or the screen when nothing has the focus).
    QWidget *focus = QApplication::focusWidget();
    QWidget *first = focus && (focus == this || isAncestorOf(focus)) ? focus : this;
    if (w != first)
        return false;
    // A control that cannot act now (hidden, or behind the lock) takes no
    // key: the keyboard goes back to the window that has the keys, and the
    // key with it.
    if (first != this && !m_lock.mayAct(first)) {
        m_focus.focusInto(m_active);
        QWidget *now = QApplication::focusWidget();
        std::unique_ptr<QKeyEvent> again(ke->clone());
        QCoreApplication::sendEvent(now && m_lock.mayAct(now) ? now : this, again.get());
        return true;
    }
    m_focus.setKeyboardMode(true);
    const int key = ke->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        m_focus.moveFocus(m_active, key == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
        return true;
    }
    // Esc closes an open menu or panel first, whoever has the keys.
    if (key == Qt::Key_Escape) {
        const std::vector<Form *> order = stackedForms();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if ((*it)->isVisible() && (*it)->dismiss())
                return true;
        }
    }
    // Enter or Space on a focused control is that control's.
    const bool activation = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (activation && isControl(focus) && formOf(focus) == m_active)
        return false;
    return m_active->keyPreview(key, shiftOf(ke->modifiers()));
}

bool Screen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ended)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !(w == this || isAncestorOf(w)))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (w != this)
            pressed(w, event->spontaneous());
        return false;
    case QEvent::KeyPress:
        return m_active && keyPressed(w, static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod:
        // Nor does an input method write into one.
        return w != this && !m_lock.mayAct(w);
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::Show:
        // The control with the ring or a window round it moved: the ring
        // follows.
        if (w != this && m_focus.ringsAround(w))
            m_focus.placeMark();
        return false;
    default:
        return false;
    }
}

void Screen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

} // namespace host
