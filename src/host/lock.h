#pragma once

#include <QtGlobal>

#include <vector>

class QWidget;

namespace host {

class Form;
class Screen;

// The screen's lock: the one gate that every way of acting asks — a click,
// a key, a screen reader's press or text, a timer or a late answer that
// would show a window. While it is engaged only the forms let through are
// on the screen, and only their visible controls can act; every other form
// is hidden (and comes back at the release as it was), and one asked to
// show stays as it is: not loaded, or hidden and inert. What was asked for
// behind the lock is not done after it.
class Lock final
{
public:
    explicit Lock(Screen &screen);
    Q_DISABLE_COPY_MOVE(Lock)

    // Engages the lock: every visible form but those let through is hidden
    // at once. Engaging again while engaged hides what has shown since.
    void engage(std::vector<Form *> letThrough);
    // Shows the hidden forms again in their order and gives the keys back:
    // to a dialog standing over everything, or else to the form that had
    // them before the lock.
    void release();
    bool isEngaged() const { return m_engaged; }

    // Whether the form may be on the screen now.
    bool admits(const Form *form) const;
    // Whether a control (or any widget of a form) may act now: it is shown
    // and enabled, and the lock admits its form.
    bool mayAct(const QWidget *control) const;
    // Asked by a form about to show: true when the lock keeps it as it is.
    bool holdsBack(Form *form);
    // The form is going for good.
    void forget(Form *form);

private:
    Screen &m_screen;
    bool m_engaged = false;
    std::vector<Form *> m_letThrough;
    std::vector<Form *> m_held; // bottom first
    Form *m_activeBefore = nullptr;
};

// Whether a control may act now, asked of the lock of the screen it is on
// (a widget on no screen may act when it is shown and enabled).
bool mayAct(const QWidget *control);

} // namespace host
