#pragma once

#include "core/chrome.h"

#include <array>
#include <memory>

struct StoreElements;

// A showcase of three pictures that move one slot to the right every five
// seconds; the picture that started in the middle opens the developer site.
class AppStoreWindow final : public ChromeWindowOf<StoreElements>
{
public:
    explicit AppStoreWindow(Shell &shell);
    ~AppStoreWindow() override;

    static ChromeSpec design();

    // Left edges of the left, middle and right slot, recorded at load.
    std::array<double, 3> Slot{};
    qint32 ShowcaseStep = 0;

protected:
    void wireContent(StoreElements &elements) override;
    void contentLoaded() override;

private:
    void rotateTick();
};

struct StoreElements
{
    StoreElements(QWidget *surface, Shell &shell);
    host::Timer 滚动展示; // turns the banners every five seconds
    host::PictureBox 展示栏L;
    host::PictureBox 展示栏M;
    host::PictureBox 展示栏R;
    host::TabControl SSTab1;
    host::Label Title;
};
