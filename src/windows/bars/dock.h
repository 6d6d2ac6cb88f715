#pragma once

#include "host/elements.h"
#include "host/form.h"

class Shell;

struct DockElements
{
    DockElements(QWidget *surface, Shell &shell);
    host::Image 视频播放器按钮;
    host::Image 浏览器按钮;
    host::Image 系统设置按钮;
    host::Image 系统文件按钮;
};

// Four launchers centred near the bottom of the screen, above the windows.
class Dock final : public host::FormOf<DockElements, Shell>
{
public:
    explicit Dock(Shell &shell);

    static constexpr int kOpacity = 235;
    static constexpr double kWidth = 7695;
    static constexpr double kHeight = 1425;
    // The dock's top (twips) on a screen this many pixels high: at the
    // height / 1.09, or higher where that would cut the dock off at the
    // bottom (on every screen up to 1080 pixels high a few pixels are).
    static double topOn(qint32 screenHeightPixels);

    // A bar: a click on it leaves the keys with the window that had them.
    bool takesKeys() const override { return false; }

private:
    void wire(DockElements &e) override;
    void loaded() override;
    void placeOnScreen();
    void screenResized() override;
};
