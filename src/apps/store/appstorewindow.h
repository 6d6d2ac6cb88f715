#pragma once

#include "core/chrome.h"

#include <array>
#include <memory>

struct StoreElements;

// A showcase of three pictures that move one slot to the right every five
// seconds; the picture that started in the middle opens the developer site.
class AppStoreWindow final : public ChromeWindow
{
public:
    explicit AppStoreWindow(Shell &shell);
    ~AppStoreWindow() override;

    static ChromeSpec design();
    StoreElements &c();

    // Left edges of the left, middle and right slot, recorded at load.
    std::array<double, 3> Slot{};
    qint32 ShowcaseStep = 0;

protected:
    void createContent(QWidget *surface) override;
    void destroyContent() override;
    void contentLoaded() override;

private:
    void rotateTick();
    std::unique_ptr<StoreElements> m_c;
};

struct StoreElements
{
    StoreElements(QWidget *surface, host::Clock &clock);
    host::Timer 滚动展示;
    host::PictureBox 展示栏L;
    host::PictureBox 展示栏M;
    host::PictureBox 展示栏R;
    host::TabControl SSTab1;
    host::Label Title;
};
