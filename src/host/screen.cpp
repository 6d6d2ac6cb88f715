#include "screen.h"

#include "form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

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
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(pixels);
    setFixedSize(pixels);
    qApp->installEventFilter(this);
}

Screen::~Screen() { qApp->removeEventFilter(this); }

QSize Screen::devicePixels() const
{
    const double ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

double Screen::widthTwips() const { return width() * twipsPerPixelX(); }

double Screen::heightTwips() const { return height() * twipsPerPixelY(); }

void Screen::registerForm(Form *form) { m_forms.push_back(form); }

void Screen::unregisterForm(Form *form)
{
    std::erase(m_forms, form);
    std::erase(m_topmost, form);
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

void Screen::formHidden(Form *form)
{
    if (!form->isLoaded())
        std::erase(m_topmost, form);
    if (m_active == form) {
        m_active = nullptr;
        form->deactivated();
    }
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

Form *Screen::formOf(QWidget *widget) const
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

bool Screen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ended)
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (auto *w = qobject_cast<QWidget *>(watched); w && isAncestorOf(w)) {
            if (Form *f = formOf(w)) {
                if (f->raisesOnClick())
                    raiseForm(f);
                activate(f);
            }
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w)) && m_active) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // A key press not taken by a widget travels up to its parents and
            // passes here again; preview it only at its first receiver, the
            // focus widget (or the screen when nothing has the focus).
            QWidget *focus = QApplication::focusWidget();
            QWidget *first = focus && (focus == this || isAncestorOf(focus)) ? focus : this;
            if (w != first)
                return false;
            if (m_active->keyPreview(ke->key(), shiftOf(ke->modifiers())))
                return true;
        }
    }
    return false;
}

void Screen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

} // namespace host
