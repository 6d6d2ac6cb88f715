#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QtGlobal>

#include <map>
#include <vector>

class QWidget;

namespace host {

class Form;
class Screen;

// Where the keyboard is in each window, and the ring that shows it. The
// screen says which window has the keys; this keeps, for each window, the
// control its keys last reached, moves among the controls by Tab (over the
// window's companions too), and gives the keys back to where they were
// when a window or a menu reached from them goes.
class FocusChain final
{
public:
    explicit FocusChain(Screen &screen);
    ~FocusChain();
    Q_DISABLE_COPY_MOVE(FocusChain)

    // The ring shows while the keyboard is in use, not after a click.
    bool keyboardMode() const { return m_keyboardMode; }
    void setKeyboardMode(bool on);

    // Puts the keyboard focus where it last was in the form; reached by the
    // keyboard, a form with no place of its own yet gets it on its first
    // control; otherwise the screen takes it, so that the form's key
    // preview sees the keys.
    void focusInto(Form *form);
    // Tab and Shift+Tab go round the controls of the form with the keys and
    // of its companions that show.
    void moveFocus(Form *active, bool forward);
    // The form is about to be hidden or unloaded, and has been.
    void formHiding(Form *form);
    void formHidden(Form *form, Form *active);
    void forget(Form *form);

    // The control Enter presses in a form (a question's confirm): while the
    // form has the keys and the keyboard has not put them elsewhere, the
    // ring shows round it. nullptr: none.
    void setDefault(Form *form, QWidget *control);

    // Draws the ring again (the control moved, forms were raised over it,
    // another form took the keys).
    void placeMark();
    // Whether the ring is round this widget or something inside it.
    bool ringsAround(const QWidget *widget) const;

    // The form's controls that Tab reaches, in order.
    static std::vector<QWidget *> tabChain(Form *form);

private:
    void focusChanged(QWidget *old, QWidget *now);
    QWidget *ringTarget() const;
    void watchView(QWidget *focus);

    Screen &m_screen;
    QWidget *m_mark = nullptr;
    QMetaObject::Connection m_watch;
    QMetaObject::Connection m_viewWatch;
    bool m_keyboardMode = false;
    std::map<Form *, QPointer<QWidget>> m_last;
    // A form reached from another one's control (a bar's menu opened by
    // its button): where the keys go back to when it goes.
    std::map<Form *, QPointer<QWidget>> m_returnTo;
    Form *m_hidingWithFocus = nullptr;
    std::map<Form *, QPointer<QWidget>> m_default;
};

} // namespace host
