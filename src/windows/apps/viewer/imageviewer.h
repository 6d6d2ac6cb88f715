#pragma once

#include "core/chrome.h"

#include <memory>

struct ViewerElements;

// Shows one picture at its natural size below the title bar, and warns once
// when it is taller than the window.
class ImageViewer final : public ChromeWindowOf<ViewerElements>
{
public:
    explicit ImageViewer(Shell &shell);
    ~ImageViewer() override;

    static ChromeSpec design();

    // Opens a fresh window with the picture.
    void open(const host::Picture &picture);

protected:
    void wireContent(ViewerElements &elements) override;
    void contentLoaded() override;

private:
    void sizeCheckTick();
};

struct ViewerElements
{
    ViewerElements(QWidget *surface, Shell &shell);
    host::PictureBox Picture2;
    host::Timer 窗体大小检测; // warns once of a picture taller than the window
};
