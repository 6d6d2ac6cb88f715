/*
 * Wires drags of title bars and other handles, hover pictures, and the borderless chrome window
 * built on them. A ChromeWindow builds its elements only when it loads: the title bar, buttons and
 * fade timers first, then the subclass's content, with every drag clamped through
 * reachablePlace(). Loading starts a fade-in in steps of kFadeStep; the close button starts a
 * fade-out that ends by unloading the window and, a moment later, returning free heap pages to the
 * system. Element accessors load the window first.
 */
#include "chrome.h"

#include "assets.h"
#include "dragstate.h"
#include "imagestore.h"
#include "shell.h"

#include "host/accessible.h"
#include "host/residency.h"
#include "host/framelog.h"
#include "host/screen.h"
#include "host/units.h"

#include <QApplication>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// After a window closes, long enough for its elements to be deleted.
constexpr auto kTrimDelay = 200ms;
} // namespace

namespace chrome {

namespace {

template<class Target>
void sharedDrag(host::Element &handle, Target &target, DragState &drag, bool anyButton, Keep keep)
{
    // The grab point, in the handle's own coordinates, goes into the DragState the caller passes;
    // handles wired with the same state overwrite each other's grab.
    handle.onMouseDown = [&drag, anyButton](int button, int, double x, double y) {
        if (!anyButton && button != host::LeftButton)
            return;
        drag.Dragging = true;
        drag.GrabX = host::toInt16(x);
        drag.GrabY = host::toInt16(y);
    };
    // The target moves so that the grabbed point stays under the cursor: its left plus the
    // cursor's offset from the grab point. Example: left 1000, grab at 200, cursor now at 350
    // gives a new left of 1150.
    handle.onMouseMove = [&target, &drag, keep](int, int, double x, double y) {
        if (!drag.Dragging)
            return;
        // Single precision, then rounded into the 16-bit record; a drag past
        // its range stops at the range's end.
        const float newLeft = float(target.left()) - float(drag.GrabX) + float(x);
        const float newTop = float(target.top()) - float(drag.GrabY) + float(y);
        QPointF place(host::toInt16(newLeft), host::toInt16(newTop));
        if (keep)
            place = keep(place);
        drag.NewLeft = host::toInt16(place.x());
        drag.NewTop = host::toInt16(place.y());
        target.move(drag.NewLeft, drag.NewTop);
    };
    handle.onMouseUp = [&drag](int, int, double, double) { drag.Dragging = false; };
}

} // namespace

// The std::max calls keep each clamp's lower bound at or below its upper one on a short or narrow
// screen. Example: a 15360 by 8640 screen, title height 495, buttons from 360 to 1320: x stays
// within -360 and 13440 and y within 400 and 8145, so wanted (-1000, 100) becomes (-360, 400).
QPointF reachable(const host::Screen &screen, QPointF wanted, double titleHeight,
                  double buttonsLeft, double buttonsRight)
{
    const double lowest = std::max(kStatusBarHeight, screen.heightTwips() - titleHeight);
    const double leftmost = -buttonsLeft;
    const double rightmost = std::max(leftmost, screen.widthTwips() - buttonsRight - kGrip);
    return {std::clamp(wanted.x(), leftmost, rightmost),
            std::clamp(wanted.y(), kStatusBarHeight, lowest)};
}

void wireSharedDrag(host::Element &handle, host::Form &target, DragState &drag, bool anyButton,
                    Keep keep)
{
    sharedDrag(handle, target, drag, anyButton, std::move(keep));
}

void wireSharedDrag(host::Element &handle, host::Element &target, DragState &drag, bool anyButton)
{
    sharedDrag(handle, target, drag, anyButton, {});
}

void wireWindowDrag(host::Element &bar, host::Form &window, WindowDragRecord &drag, Keep keep,
                    std::function<void()> whileDragging)
{
    // The grab point is recorded on every press, but only the left button starts a drag.
    bar.onMouseDown = [&drag](int button, int, double x, double y) {
        if (button == host::LeftButton)
            drag.Dragging = true;
        drag.GrabX = host::toInt32(x);
        drag.GrabY = host::toInt32(y);
    };
    bar.onMouseMove = [&window, &drag, keep, whileDragging](int, int, double x, double y) {
        if (!drag.Dragging)
            return;
        QPointF place(window.left() + x - drag.GrabX, window.top() + y - drag.GrabY);
        if (keep)
            place = keep(place);
        // The window is moved in two steps, left then top, and whileDragging runs after both are
        // set.
        window.setLeft(place.x());
        window.setTop(place.y());
        if (whileDragging)
            whileDragging();
    };
    bar.onMouseUp = [&drag](int, int, double, double) { drag.Dragging = false; };
}

void wireHover(host::PictureBox &button, std::function<host::Picture()> highlighted)
{
    button.onMouseMove = [&button, highlighted](int, int, double, double) {
        button.setPicture(highlighted());
    };
}

} // namespace chrome

ChromeSpec ChromeSpec::window(const QString &name, QSizeF client, QSizeF titleBar, double closeLeft,
                              double minimizeLeft)
{
    ChromeSpec s;
    s.design = {name, client.width(), client.height(), host::StartPosition::CenterScreen, 0,
                0,    Qt::white};
    s.titleBar = titleBar;
    s.closeLeft = closeLeft;
    s.minimizeLeft = minimizeLeft;
    s.title = name;
    return s;
}

struct ChromeWindow::Elements
{
    // The buttons and the title are children of the title bar's widget, so they move with it and
    // are laid out in its coordinates.
    Elements(QWidget *surface, host::Clock &clock, const ChromeSpec &spec, const Imagestore &images)
        : titleBar(surface, spec.titleColor)
        , closeButton(titleBar.widget())
        , minimizeButton(titleBar.widget())
        , title(titleBar.widget(), spec.title)
        , fadeIn(clock, 1ms, false)
        , fadeOut(clock, 1ms, false)
    {
        const double barWidth
                = spec.titleBar.width() < 0 ? spec.design.width : spec.titleBar.width();
        titleBar.setGeometry(0, 0, barWidth, spec.titleBar.height());
        title.setForeColor(QColor(60, 60, 67));
        title.setFont(host::designFont(QStringLiteral("微软雅黑"), 10.5));
        title.setAlignment(Qt::AlignHCenter);
        title.setGeometry(0, 120, barWidth, 360);
        // Without a caption it still names the window for a screen reader.
        title.setVisible(true);
        // The title covers the whole bar, so mouse presses pass through it to the title bar
        // beneath, which carries the drag.
        title.widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
        host::describe({{&closeButton, QAccessible::Button, QStringLiteral("关闭")},
                        {&minimizeButton, QAccessible::Button, QStringLiteral("最小化")},
                        {&title, QAccessible::Heading, spec.design.name}});
        // The normal pictures: plain red and yellow circles.
        closeButton.setGeometry(spec.closeLeft, 0, 480, 480);
        closeButton.setPicture(images.picture(StoreImage::Close));
        minimizeButton.setGeometry(spec.minimizeLeft, 0, 480, 480);
        minimizeButton.setPicture(images.picture(StoreImage::Minimize));
    }
    host::PictureBox titleBar;
    host::PictureBox closeButton;
    host::PictureBox minimizeButton;
    host::Label title;
    host::Timer fadeIn; // opens the window in 17 steps
    host::Timer fadeOut; // closes it in 17 steps, then unloads it
};

// The per-window drag record is made for every window, whatever its drag kind, so windowDrag() can
// always be dereferenced.
ChromeWindow::ChromeWindow(Shell &shell, ChromeSpec spec)
    : host::Form(shell.screen(), spec.design)
    , m_shell(shell)
    , m_spec(std::move(spec))
    , m_windowDrag(std::make_unique<WindowDragRecord>())
{
}

ChromeWindow::~ChromeWindow() = default;

// Loads the window before returning its elements, so any accessor below, such as titleBar() used
// while dragging, works on an unloaded window too by loading it.
ChromeWindow::Elements &ChromeWindow::elements()
{
    load();
    return *m_e;
}

host::PictureBox &ChromeWindow::titleBar() { return elements().titleBar; }

QPointF ChromeWindow::reachablePlace(QPointF wanted)
{
    // The buttons are 480 twips wide: with closeLeft 360 and minimizeLeft 840, the span to keep
    // reachable runs from 360 to 1320.
    const double right = std::max(m_spec.closeLeft, m_spec.minimizeLeft) + 480;
    return chrome::reachable(screen(), wanted, titleBar().height(),
                             std::min(m_spec.closeLeft, m_spec.minimizeLeft), right);
}

host::PictureBox &ChromeWindow::closeButton() { return elements().closeButton; }

host::PictureBox &ChromeWindow::minimizeButton() { return elements().minimizeButton; }

host::Timer &ChromeWindow::fadeIn() { return elements().fadeIn; }

host::Timer &ChromeWindow::fadeOut() { return elements().fadeOut; }

void ChromeWindow::createElements(QWidget *surface)
{
    m_e = std::make_unique<Elements>(surface, m_shell.clock(), m_spec, m_shell.images());
    Elements &e = *m_e;
    if (!m_spec.backgroundPicture.isEmpty())
        self().setPicture(assets::picture(m_spec.backgroundPicture));
    e.fadeIn.setHandler([this] { fadeInTick(); });
    e.fadeOut.setHandler([this] { fadeOutTick(); });
    e.closeButton.onMouseDown = host::onLeft([this] { closePressed(); });
    e.minimizeButton.onMouseDown = host::onLeft([this] { hide(); });
    chrome::wireHover(e.closeButton,
                      [this] { return m_shell.images().picture(StoreImage::CloseHighlight); });
    chrome::wireHover(e.minimizeButton,
                      [this] { return m_shell.images().picture(StoreImage::MinimizeHighlight); });
    const chrome::Keep keep = [this](QPointF wanted) { return reachablePlace(wanted); };
    if (m_spec.drag == DragKind::Shared)
        chrome::wireSharedDrag(e.titleBar, *this, m_shell.drag, m_spec.dragAnyButton, keep);
    else
        chrome::wireWindowDrag(e.titleBar, *this, *m_windowDrag, keep);
    // Content is created after the chrome and so stacks above it; the title bar is raised back on
    // top unless the spec lets the content cover it.
    createContent(surface);
    if (!m_spec.contentAboveTitleBar)
        e.titleBar.widget()->raise();
}

void ChromeWindow::destroyElements()
{
    // Content goes first, in the reverse order of creation, while the chrome it was built after
    // still exists.
    destroyContent();
    m_e.reset();
}

void ChromeWindow::loaded()
{
    Elements &e = *m_e;
    if (m_spec.titleLeftTop)
        e.titleBar.move(*m_spec.titleLeftTop, *m_spec.titleLeftTop);
    if (m_spec.titleFullWidthAtLoad)
        e.titleBar.setWidth(width());
    if (m_spec.titleHeightAtLoad)
        e.titleBar.setHeight(*m_spec.titleHeightAtLoad);
    // Every load starts fully transparent and rises to 255 in 17 steps of 15; contentLoaded() runs
    // after the fade-in has been started.
    FadeAlpha = 0;
    makeLayered();
    setOpacity(0);
    host::logAnimation("fade-in", true);
    e.fadeIn.setEnabled(true);
    contentLoaded();
}

void ChromeWindow::closePressed()
{
    if (m_spec.closeEndsWhenFilesMissing && m_shell.FilesMissing) {
        screen().end(0);
        return;
    }
    // Closing while the window still fades in: the fade-in gives way, or the
    // two fades would cancel each other out and the window would hang half
    // visible with both timers running.
    m_e->fadeIn.setEnabled(false);
    host::logAnimation("fade-out", true);
    m_e->fadeOut.setEnabled(true);
}

void ChromeWindow::fadeInTick()
{
    FadeAlpha = std::min(FadeAlpha + kFadeStep, 255);
    makeLayered();
    setOpacity(FadeAlpha);
    if (FadeAlpha >= 255) {
        host::logAnimation("fade-in", false);
        // fadeInEnded() may unload the window, which frees m_e, so the timer is touched only if
        // the window is still loaded.
        fadeInEnded();
        if (isLoaded())
            m_e->fadeIn.setEnabled(false);
    }
}

void ChromeWindow::fadeOutTick()
{
    FadeAlpha = std::max(FadeAlpha - kFadeStep, 0);
    makeLayered();
    setOpacity(FadeAlpha);
    if (FadeAlpha <= 0) {
        host::logAnimation("fade-out", false);
        // fadeOutEnded() runs while the elements still exist; after unload() m_e is gone, so
        // nothing of it is touched below.
        fadeOutEnded();
        unload();
        // What the window held (pictures, decoders, pages) is freed with its
        // elements; a moment later its free pages go back to the system
        // instead of staying resident until the next window wants them.
        QTimer::singleShot(kTrimDelay, qApp, &host::releaseFreeHeap);
    }
}
