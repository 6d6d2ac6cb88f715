#pragma once

#include "framepacer.h"
#include "lock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace host {

class Form;

// The one top-level window. Every form is a child widget of it; the screen
// keeps two layers (normal and topmost), knows the active form, which gets the
// key presses first, and ends the program.
class Screen final : public QWidget
{
public:
    explicit Screen(QSize pixels, QWidget *parent = nullptr);
    ~Screen() override;
    Q_DISABLE_COPY_MOVE(Screen)

    double widthTwips() const;
    double heightTwips() const;
    // The screen's size in device pixels: its size times the ratio it is
    // drawn at.
    QSize devicePixels() const;
    static constexpr double twipsPerPixelX() { return 15.0; }
    static constexpr double twipsPerPixelY() { return 15.0; }

    // Draws the whole screen again and sends it in one piece (a window that
    // covers the screen would otherwise keep the screen's own update to
    // itself).
    void updateWhole();

    void registerForm(Form *form);
    void unregisterForm(Form *form);
    // Raises a shown form: a normal form goes just below the topmost ones.
    void raiseForm(Form *form);
    void topmostChanged(Form *form);
    // A form was hidden or unloaded: when it had the keys, the topmost
    // visible form beneath it that takes keys gets them, with the keyboard
    // focus where it last was in that form.
    void formHidden(Form *form);
    void activate(Form *form);
    Form *activeForm() const { return m_active; }

    // The lock: what may show and act while it is engaged.
    Lock &lock() { return m_lock; }
    const Lock &lock() const { return m_lock; }

    // Ends the program. Tests read the flag; the program's handler quits the
    // event loop with the code.
    void end(int exitCode = 0);
    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    std::function<void(int)> onEnd;
    // Called after each repaint of the screen has gone to the display.
    std::function<void()> onFramePainted;

    // Which form owns a widget (the form whose surface contains it).
    Form *formOf(const QWidget *widget) const;
    // The loaded forms in stacking order, bottom first.
    std::vector<Form *> stackedForms() const;
    // Puts the keyboard focus where it last was in the form, or on the
    // screen, so that the form's key preview sees the keys.
    void focusInto(Form *form);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void raiseTopmost();
    void focusChanged(QWidget *now);
    // Tab and Shift+Tab go round the controls of the window with the keys.
    void moveFocus(bool forward);
    // The form's controls that Tab reaches, in order, and the first of them.
    static std::vector<QWidget *> tabChain(Form *form);
    static QWidget *firstControl(Form *form);
    void placeFocusMark();

    FramePacer m_pacer;
    std::vector<Form *> m_forms;
    std::map<Form *, QPointer<QWidget>> m_lastFocus;
    // Drawn round the focused control, so the keyboard's place shows.
    QWidget *m_focusMark = nullptr;
    QMetaObject::Connection m_focusWatch;
    // The ring shows while the keyboard is in use, not after a click.
    bool m_keyboardMode = false;
    Lock m_lock;
    std::vector<Form *> m_topmost; // in raise order, last is on top
    Form *m_active = nullptr;
    bool m_ended = false;
    int m_exitCode = 0;
};

} // namespace host
