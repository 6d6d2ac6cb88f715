#pragma once

#include "host/elements.h"
#include "host/form.h"

class Shell;

struct ContextMenuElements
{
    ContextMenuElements(QWidget *surface, Shell &shell);
    host::Label Label1;
};

// The desktop's small translucent menu with its one entry, the wallpaper
// information.
class ContextMenu final : public host::FormOf<ContextMenuElements, Shell>
{
public:
    explicit ContextMenu(Shell &shell);

    static constexpr int kOpacity = 200;

    // The text the entry shows for the desktop's current picture.
    QString wallpaperInformation();

    // A bar: a click on it leaves the keys with the window that had them.
    bool takesKeys() const override { return false; }
    bool dismiss() override;
    void focusEntry();

private:
    void wire(ContextMenuElements &e) override;
    void loaded() override;
};
