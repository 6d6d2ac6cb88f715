#pragma once

#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

class Shell;

struct MenuBarElements
{
    MenuBarElements(QWidget *surface, Shell &shell);
    host::PictureBox Lockscreen;
    host::PictureBox Shutdown;
    host::Timer Timer1; // slides the panel in
};

// The narrow panel that slides in from the right edge below the status bar,
// with lock and shut-down buttons.
class MenuBar final : public host::FormOf<MenuBarElements, Shell>
{
public:
    explicit MenuBar(Shell &shell);

    static constexpr qint32 kSlideStep = 50;
    static constexpr int kOpacity = 220;

    qint32 PanelLeft = 0;

    // A bar: a click on it leaves the keys with the window that had them.
    bool takesKeys() const override { return false; }
    bool dismiss() override;

private:
    void wire(MenuBarElements &e) override;
    void loaded() override;
    void screenResized() override;
    void slideTick();
};
