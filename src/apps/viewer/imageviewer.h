#pragma once

#include "core/chrome.h"

#include <memory>

struct ViewerElements;

// Shows one picture at its natural size below the title bar, and warns once
// when it is taller than the window.
class ImageViewer final : public ChromeWindow
{
public:
    explicit ImageViewer(Shell &shell);
    ~ImageViewer() override;

    static ChromeSpec design();
    ViewerElements &c();

    // Opens a fresh window with the picture.
    void open(const host::Picture &picture);

protected:
    void createContent(QWidget *surface) override;
    void destroyContent() override;
    void contentLoaded() override;

private:
    void sizeCheckTick();
    std::unique_ptr<ViewerElements> m_c;
};

struct ViewerElements
{
    ViewerElements(QWidget *surface, host::Clock &clock);
    host::PictureBox Picture2;
    host::Timer 窗体大小检测;
};
