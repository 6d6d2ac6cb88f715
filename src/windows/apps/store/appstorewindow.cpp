/*
 * A store front with three banners that take turns in three slots. A timer in StoreElements calls
 * rotateTick every five seconds. rotateTick moves each banner to the left edge of another slot,
 * using the edges recorded at load. The middle banner opens the developer site in the shell's
 * browser, if there is one.
 */
#include "appstorewindow.h"

#include "host/accessible.h"
#include "core/browser.h"
#include "core/assets.h"
#include "core/shell.h"

using namespace std::chrono_literals;

namespace {
// The showcase turns every five seconds.
constexpr auto kRotateInterval = 5000ms;
}

StoreElements::StoreElements(QWidget *surface, Shell &shell)
    : 滚动展示(shell.clock(), kRotateInterval, true)
    , 展示栏L(surface)
    , 展示栏M(surface)
    , 展示栏R(surface)
    , SSTab1(surface, 3)
    , Title(SSTab1.page(0), QStringLiteral("新鲜APP"))
{
    展示栏L.setPicture(assets::picture(QStringLiteral("banner-1.jpg")));
    展示栏M.setPicture(assets::picture(QStringLiteral("banner-0.jpg")));
    展示栏R.setPicture(assets::picture(QStringLiteral("banner-2.jpg")));
    // The middle picture announces the system and opens the developer site.
    展示栏M.widget()->setCursor(Qt::PointingHandCursor);
    SSTab1.setHeaders({QStringLiteral("Tab 0"), QStringLiteral("Tab 1"), QStringLiteral("Tab 2")});
    Title.setGeometry(1320, 480, 1215, 615);
    Title.setFont(host::designFont(QStringLiteral("微软雅黑"), 14.25, true));
    // The middle banner opens the developer site; the others only show.
    host::describe(展示栏M, QAccessible::Link, QStringLiteral("Pelorix OS 官网"));
}

ChromeSpec AppStoreWindow::design()
{
    ChromeSpec s
            = ChromeSpec::window(QStringLiteral("应用商店"), {11280, 8280}, {11415, 615}, 240, 720);
    s.titleLeftTop = 0;
    s.titleFullWidthAtLoad = true;
    s.titleHeightAtLoad = 600;
    s.drag = DragKind::PerWindow;
    return s;
}

AppStoreWindow::AppStoreWindow(Shell &shell)
    : ChromeWindowOf<StoreElements>(shell, design())
{
}

AppStoreWindow::~AppStoreWindow() = default;

void AppStoreWindow::wireContent(StoreElements &elements)
{
    elements.滚动展示.setHandler([this] { rotateTick(); });
    elements.展示栏M.onMouseDown = host::onLeft([this] {
        // With no browser the click does nothing.
        if (Browser *browser = shell().browser()) {
            browser->window().show();
            browser->browse(shell().sites().developer);
        }
    });
}

void AppStoreWindow::contentLoaded()
{
    StoreElements &c = this->c();
    c.SSTab1.setGeometry(-310, 3000, width() + 350, height());
    // The banners are 7520 wide. The left one starts at -5520, mostly off the window; the right
    // one at 9360 overlaps the middle one by 40.
    c.展示栏L.setGeometry(-5520, 600, 7520, 2400);
    c.展示栏M.setGeometry(1880, 600, 7520, 2400);
    c.展示栏R.setGeometry(9360, 600, 7520, 2400);
    // Slot is {-5520, 1880, 9360} at load; rotateTick only ever moves banners between these three
    // edges.
    Slot = {c.展示栏L.left(), c.展示栏M.left(), c.展示栏R.left()};
    // Each load restarts the rotation from its first step.
    ShowcaseStep = 0;
    // The middle picture lies over its neighbours where they overlap.
    c.展示栏M.widget()->raise();
}

// From step 0: L goes to 1880, M to 9360 and R to -5520. At step 1 L goes to 9360, M to -5520 and
// R to 1880. Step 2 restores the load positions, and the counter wraps to 0.
void AppStoreWindow::rotateTick()
{
    StoreElements &c = this->c();
    // Slot of each picture after this step, as left, middle, right.
    static constexpr int kSlots[3][3] = {{1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
    // ShowcaseStep is public; the clamp keeps an outside value from indexing past kSlots.
    const int step = std::clamp(ShowcaseStep, 0, 2);
    c.展示栏L.setLeft(Slot[size_t(kSlots[step][0])]);
    c.展示栏M.setLeft(Slot[size_t(kSlots[step][1])]);
    c.展示栏R.setLeft(Slot[size_t(kSlots[step][2])]);
    ShowcaseStep = (step + 1) % 3;
}
