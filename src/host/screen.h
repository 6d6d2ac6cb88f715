#pragma once

#include "focuschain.h"
#include "framepacer.h"
#include "lock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QKeyEvent;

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

    // The screen takes another size (logical pixels): every loaded form is
    // laid out again, and those laid out from the screen's size as if the
    // program had started at it.
    void resizeTo(QSize pixels);
    std::function<void()> onResized;

    void registerForm(Form *form);
    void unregisterForm(Form *form);
    // Raises a shown form: a normal form goes just below the topmost ones.
    void raiseForm(Form *form);
    void topmostChanged(Form *form);
    // A form is about to be hidden or unloaded, and was: when it had the
    // keys, the topmost visible form beneath it that takes keys gets them,
    // with the keyboard focus where it last was in that form.
    void formHiding(Form *form);
    void formHidden(Form *form);
    void activate(Form *form);
    // A form that takes keys was shown: it has them.
    void formShown(Form *form);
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

    // The control Enter presses in a form, ringed while it has the keys.
    void setDefaultControl(Form *form, QWidget *control) { m_focus.setDefault(form, control); }

    // Which form owns a widget (the form whose surface contains it).
    Form *formOf(const QWidget *widget) const;
    // The loaded forms in stacking order, bottom first.
    std::vector<Form *> stackedForms() const;
    // Puts the keyboard focus where it last was in the form (see
    // FocusChain::focusInto).
    void focusInto(Form *form);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void raiseTopmost();
    // A click on a widget of the screen, and a key at its first receiver.
    void pressed(QWidget *widget, bool spontaneous);
    bool keyPressed(QWidget *widget, QKeyEvent *event);

    FramePacer m_pacer;
    std::vector<Form *> m_forms;
    Lock m_lock;
    FocusChain m_focus;
    std::vector<Form *> m_topmost; // in raise order, last is on top
    Form *m_active = nullptr;
    bool m_ended = false;
    int m_exitCode = 0;
};

} // namespace host
