#include "focuschain.h"

#include "accessible.h"
#include "form.h"
#include "screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTabBar>

#include <algorithm>

namespace host {

namespace {

// A ring round the focused control; clicks pass through it.
class FocusMark final : public QWidget
{
public:
    explicit FocusMark(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(47, 124, 246), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }
};

constexpr int kMarkMargin = 4;

// What the ring is drawn round: the system's controls, and Qt's own that
// take the keys (a slider, a list's entries, a button of Qt's).
bool ringed(const QWidget *w)
{
    return isControl(w) || qobject_cast<const QAbstractButton *>(w)
            || qobject_cast<const QAbstractSlider *>(w)
            || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w);
}

bool holds(const std::vector<Form *> &forms, const Form *form)
{
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

} // namespace

FocusChain::FocusChain(Screen &screen)
    : m_screen(screen)
    , m_mark(new FocusMark(&screen))
{
    m_mark->hide();
    m_watch = QObject::connect(qApp, &QApplication::focusChanged, m_mark,
                               [this](QWidget *old, QWidget *now) { focusChanged(old, now); });
}

FocusChain::~FocusChain()
{
    // Before the screen's own end, which gives the focus away.
    QObject::disconnect(m_watch);
    QObject::disconnect(m_viewWatch);
}

void FocusChain::setKeyboardMode(bool on)
{
    if (std::exchange(m_keyboardMode, on) != on)
        placeMark();
}

std::vector<QWidget *> FocusChain::tabChain(Form *form)
{
    std::vector<QWidget *> chain;
    if (!form->isLoaded())
        return chain;
    QWidget *surface = form->surface();
    for (QWidget *w = surface->nextInFocusChain(); w && w != surface; w = w->nextInFocusChain()) {
        if (surface->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled() && !w->focusProxy())
            chain.push_back(w);
    }
    return chain;
}

void FocusChain::focusInto(Form *form)
{
    const auto it = form ? m_last.find(form) : m_last.end();
    QWidget *last = it != m_last.end() ? it->second.data() : nullptr;
    Form *owner = last ? m_screen.formOf(last) : nullptr;
    const bool ours = owner && (owner == form || holds(form->tabCompanions(), owner));
    if (last && last->isVisible() && last->isEnabled() && ours) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached by the keyboard, a window with no place of its own yet puts
    // the keys on its first control, where the ring shows them.
    if (m_keyboardMode && form) {
        const std::vector<QWidget *> chain = tabChain(form);
        if (!chain.empty()) {
            chain.front()->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    m_screen.setFocus(Qt::OtherFocusReason);
}

void FocusChain::moveFocus(Form *active, bool forward)
{
    if (!active || !active->isLoaded())
        return;
    std::vector<Form *> forms = {active};
    for (Form *companion : active->tabCompanions()) {
        if (companion->isVisible())
            forms.push_back(companion);
    }
    std::vector<QWidget *> chain;
    for (Form *form : forms) {
        const std::vector<QWidget *> own = tabChain(form);
        chain.insert(chain.end(), own.begin(), own.end());
    }
    if (chain.empty())
        return;
    QWidget *focus = QApplication::focusWidget();
    const auto at = std::find(chain.begin(), chain.end(), focus);
    size_t next;
    if (at == chain.end()) {
        next = forward ? 0 : chain.size() - 1;
    } else {
        const size_t i = size_t(at - chain.begin());
        next = forward ? (i + 1) % chain.size() : (i + chain.size() - 1) % chain.size();
    }
    chain[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void FocusChain::formHiding(Form *form)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && form->isLoaded() && form->surface()->isAncestorOf(focus))
        m_hidingWithFocus = form;
}

void FocusChain::formHidden(Form *form, Form *active)
{
    const bool hadFocus = std::exchange(m_hidingWithFocus, nullptr) == form;
    const auto it = m_returnTo.find(form);
    const QPointer<QWidget> back = it != m_returnTo.end() ? it->second : nullptr;
    if (it != m_returnTo.end())
        m_returnTo.erase(it);
    if (!form->isLoaded()) {
        m_last.erase(form);
        m_default.erase(form);
    }
    if (!hadFocus || form == active)
        return;
    // A menu reached from a control goes: the keys go back to that control
    // (the bar's menu button), or to the window that has them.
    if (back && back->isVisible() && m_screen.lock().mayAct(back))
        back->setFocus(Qt::OtherFocusReason);
    else if (active)
        focusInto(active);
}

void FocusChain::forget(Form *form)
{
    m_default.erase(form);
    m_last.erase(form);
    m_returnTo.erase(form);
    if (m_hidingWithFocus == form)
        m_hidingWithFocus = nullptr;
}

void FocusChain::focusChanged(QWidget *old, QWidget *now)
{
    watchView(now);
    placeMark();
    if (!now || !m_screen.isAncestorOf(now))
        return;
    Form *f = m_screen.formOf(now);
    if (!f)
        return;
    m_last[f] = now;
    Form *active = m_screen.activeForm();
    Form *from = old && m_screen.isAncestorOf(old) ? m_screen.formOf(old) : nullptr;
    if (from && from != f && f != active)
        m_returnTo[f] = old;
    // A control of a bar reached by Tab from the window with the keys is
    // where that window's keys come back to.
    if (active && f != active && holds(active->tabCompanions(), f))
        m_last[active] = now;
}

void FocusChain::watchView(QWidget *focus)
{
    QObject::disconnect(m_viewWatch);
    // A list's ring is round its current entry, which the arrows move; a
    // row of tabs' round its current tab.
    if (auto *view = qobject_cast<QAbstractItemView *>(focus); view && view->selectionModel())
        m_viewWatch = QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                                       m_mark, [this] { placeMark(); });
    else if (auto *tabs = qobject_cast<QTabBar *>(focus))
        m_viewWatch
                = QObject::connect(tabs, &QTabBar::currentChanged, m_mark, [this] { placeMark(); });
}

void FocusChain::setDefault(Form *form, QWidget *control)
{
    if (control)
        m_default[form] = control;
    else
        m_default.erase(form);
    placeMark();
}

QWidget *FocusChain::ringTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    if (m_keyboardMode && focus && focus->isVisible() && m_screen.isAncestorOf(focus)
        && ringed(focus))
        return focus;
    // Otherwise the control Enter presses in the window that has the keys.
    Form *active = m_screen.activeForm();
    const auto it = active ? m_default.find(active) : m_default.end();
    QWidget *preset = it != m_default.end() ? it->second.data() : nullptr;
    return preset && preset->isVisible() ? preset : nullptr;
}

bool FocusChain::ringsAround(const QWidget *widget) const
{
    const QWidget *target = ringTarget();
    return target && (widget == target || widget->isAncestorOf(target));
}

void FocusChain::placeMark()
{
    QWidget *target = ringTarget();
    if (!target) {
        m_mark->hide();
        return;
    }
    QRect at(target->mapTo(&m_screen, QPoint(0, 0)), target->size());
    // In a list or a row of tabs, round the entry the keys are on.
    if (auto *view = qobject_cast<QAbstractItemView *>(target)) {
        const QRect item = view->visualRect(view->currentIndex());
        if (item.isValid())
            at = QRect(view->viewport()->mapTo(&m_screen, item.topLeft()), item.size()) & at;
    } else if (auto *tabs = qobject_cast<QTabBar *>(target)) {
        const QRect tab = tabs->tabRect(tabs->currentIndex());
        if (tab.isValid())
            at = QRect(tabs->mapTo(&m_screen, tab.topLeft()), tab.size()) & at;
    }
    // A control at its window's edge (a dialog's button, a title bar's)
    // keeps its whole ring inside the window, and on the screen.
    QRect within = m_screen.rect();
    if (Form *form = m_screen.formOf(target))
        within &= form->surface()->geometry();
    at &= within; // what shows of it
    const QRect ring
            = at.adjusted(-kMarkMargin, -kMarkMargin, kMarkMargin, kMarkMargin).intersected(within);
    m_mark->setGeometry(ring);
    m_mark->show();
    m_mark->raise();
}

} // namespace host
