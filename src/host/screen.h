#pragma once

#include <QWidget>

#include <functional>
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

    void registerForm(Form *form);
    void unregisterForm(Form *form);
    // Raises a shown form: a normal form goes just below the topmost ones.
    void raiseForm(Form *form);
    void topmostChanged(Form *form);
    void formHidden(Form *form);
    void activate(Form *form);
    Form *activeForm() const { return m_active; }

    // Ends the program. Tests read the flag; the program's handler quits the
    // event loop with the code.
    void end(int exitCode = 0);
    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    std::function<void(int)> onEnd;

    // Which form owns a widget (the form whose surface contains it).
    Form *formOf(QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void raiseTopmost();

    std::vector<Form *> m_forms;
    std::vector<Form *> m_topmost; // in raise order, last is on top
    Form *m_active = nullptr;
    bool m_ended = false;
    int m_exitCode = 0;
};

} // namespace host
