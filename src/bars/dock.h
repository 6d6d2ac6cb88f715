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

private:
    void wire(DockElements &e) override;
    void loaded() override;
};
