/*
 * Shows one picture in a chrome window. open() unloads any earlier window, gives the picture to
 * the box, sizes the box from the pixmap and shows the window. Once content loads, the title bar
 * takes the top kTitleHeight twips and the box the rest. The 窗体大小检测 timer's handler then compares
 * the room below the title bar with the box's height.
 */
#include "imageviewer.h"

#include "host/accessible.h"
#include "core/messagewindow.h"
#include "core/shell.h"

using namespace std::chrono_literals;

namespace {
constexpr auto kSizeCheckInterval = 1ms;
constexpr double kTitleHeight = 600;
} // namespace

ViewerElements::ViewerElements(QWidget *surface, Shell &shell)
    : Picture2(surface, Qt::white)
    , 窗体大小检测(shell.clock(), kSizeCheckInterval, true)
{
    Picture2.setGeometry(0, 720, 18795, 7335);
    host::describe(Picture2, QAccessible::Graphic, QStringLiteral("图片"));
}

ChromeSpec ImageViewer::design()
{
    return ChromeSpec::window(QStringLiteral("图片预览器"), {19995, 9450}, {18855, 615}, 120, 600);
}

ImageViewer::ImageViewer(Shell &shell)
    : ChromeWindowOf<ViewerElements>(shell, design())
{
}

ImageViewer::~ImageViewer() = default;

void ImageViewer::open(const host::Picture &picture)
{
    unload();
    ViewerElements &c = this->c();
    c.Picture2.setPicture(picture);
    // The box takes the picture's own size.
    const QSizeF size = picture.pixmap.deviceIndependentSize();
    // Device-independent pixels become twips at 15 per pixel, so a 1280 x 960 picture gets a 19200
    // x 14400 box.
    c.Picture2.setWidth(size.width() * 15.0);
    c.Picture2.setHeight(size.height() * 15.0);
    show();
}

void ImageViewer::wireContent(ViewerElements &elements)
{
    elements.窗体大小检测.setHandler([this] { sizeCheckTick(); });
}

void ImageViewer::contentLoaded()
{
    titleBar().setGeometry(0, 0, width(), kTitleHeight);
    this->c().Picture2.setGeometry(0, kTitleHeight, width(), height() - kTitleHeight);
}

void ImageViewer::sizeCheckTick()
{
    if (height() - kTitleHeight < this->c().Picture2.height())
        shell().message().showNotice(QStringLiteral("图片尺寸过大，显示可能不完全"));
    // The timer switches itself off after its first tick, so the notice comes at most once until
    // the timer is enabled again.
    this->c().窗体大小检测.setEnabled(false);
}
