#include "lock.h"

#include "form.h"
#include "screen.h"

#include <QWidget>

#include <algorithm>

namespace host {

namespace {
bool holds(const std::vector<Form *> &forms, const Form *form)
{
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}
} // namespace

Lock::Lock(Screen &screen)
    : m_screen(screen)
{
}

void Lock::engage(std::vector<Form *> letThrough)
{
    m_letThrough = std::move(letThrough);
    if (!m_engaged) {
        m_engaged = true;
        m_activeBefore = m_screen.activeForm();
    }
    for (Form *f : m_screen.stackedForms()) {
        if (!f->isVisible() || holds(m_letThrough, f))
            continue;
        if (!holds(m_held, f))
            m_held.push_back(f);
        f->hide();
        f->setAside(true);
    }
}

void Lock::release()
{
    if (!m_engaged)
        return;
    m_engaged = false;
    const std::vector<Form *> stayed = std::exchange(m_letThrough, {});
    const std::vector<Form *> held = std::exchange(m_held, {});
    Form *before = std::exchange(m_activeBefore, nullptr);
    // Bottom first, so each comes back in its place among the others; a
    // form unloaded meanwhile (a menu that closed itself) stays closed.
    for (Form *f : held) {
        if (!f->isLoaded())
            continue;
        f->show();
        f->setAside(false);
    }
    // The keys go to what stands on top of the two: the form that had them
    // before the lock, or a dialog opened over the login (a question left
    // open there is answered first).
    const std::vector<Form *> order = m_screen.stackedForms();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Form *f = *it;
        if (!f->isVisible() || !f->takesKeys() || (f != before && !holds(stayed, f)))
            continue;
        if (m_screen.activeForm() != f)
            m_screen.activate(f);
        m_screen.focusInto(f);
        return;
    }
}

bool Lock::admits(const Form *form) const { return !m_engaged || holds(m_letThrough, form); }

bool Lock::mayAct(const QWidget *control) const
{
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    if (!m_engaged)
        return true;
    const Form *form = m_screen.formOf(control);
    return form && admits(form);
}

bool Lock::holdsBack(Form *form) { return !admits(form); }

void Lock::forget(Form *form)
{
    std::erase(m_letThrough, form);
    std::erase(m_held, form);
    if (m_activeBefore == form)
        m_activeBefore = nullptr;
}

bool mayAct(const QWidget *control)
{
    if (!control)
        return false;
    if (const auto *screen = dynamic_cast<const Screen *>(control->window()))
        return screen->lock().mayAct(control);
    return control->isVisible() && control->isEnabled();
}

} // namespace host
