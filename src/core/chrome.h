#pragma once

#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>

class Shell;
namespace host {
class Screen;
}
struct DragState;
struct WindowDragRecord;

// Title-bar drags, written once. The shared kind keeps one DragState for all
// title bars and icons, rounded to signed 16-bit twips; the per-window kind
// keeps 32-bit grab points and moves the window in two steps.
namespace chrome {

// The settled status bar's height: no window's title bar goes under it.
inline constexpr double kStatusBarHeight = 400;
// How much of a title bar beside its buttons stays on the screen to grab.
inline constexpr double kGrip = 600;

// Where a window dragged to wanted may stand (twips): its title bar below
// the status bar and above the screen's bottom edge, its buttons (from
// buttonsLeft to buttonsRight inside the bar) and a grip beside them on the
// screen, so that it can always be moved back and closed.
QPointF reachable(const host::Screen &screen, QPointF wanted, double titleHeight,
                  double buttonsLeft, double buttonsRight);
// Turns where a drag would put a window into where it may stand.
using Keep = std::function<QPointF(QPointF wanted)>;

// The handle is grabbed; the target (a window, or the handle itself for the
// desktop icons) moves.
void wireSharedDrag(host::Element &handle, host::Form &target, DragState &drag, bool anyButton,
                    Keep keep);
void wireSharedDrag(host::Element &handle, host::Element &target, DragState &drag, bool anyButton);
void wireWindowDrag(host::Element &bar, host::Form &window, WindowDragRecord &drag, Keep keep,
                    std::function<void()> whileDragging = {});
// The picture a button takes on every mouse move over it; never set back.
void wireHover(host::PictureBox &button, std::function<host::Picture()> highlighted);

} // namespace chrome

enum class DragKind { Shared, PerWindow };

// What differs between the chrome windows.
struct ChromeSpec
{
    host::FormDesign design;
    QSizeF titleBar{-1, 495}; // twips; width below 0 means the window's width
    std::optional<double> titleLeftTop; // set title bar to (value, value) at load
    bool titleFullWidthAtLoad = false;
    std::optional<double> titleHeightAtLoad;
    double closeLeft = 360;
    double minimizeLeft = 840;
    DragKind drag = DragKind::Shared;
    bool dragAnyButton = false;
    QColor titleColor = QColor(246, 246, 248);
    QString title; // shown centred in the title bar
    // The close button ends the program while configuration files are
    // missing (the settings window, reachable during a stopped boot).
    bool closeEndsWhenFilesMissing = false;
    // Content drawn over the title bar where they overlap (the settings
    // window's category bar covers the title bar's lower part).
    bool contentAboveTitleBar = false;
    // The window's design picture (an asset name), drawn at natural size.
    QString backgroundPicture;

    // A white window centred on the screen, titled with its name, with a
    // title bar of that size and its two buttons at those left edges.
    static ChromeSpec window(const QString &name, QSizeF client, QSizeF titleBar, double closeLeft,
                             double minimizeLeft);
};

// A borderless application window with its title bar, close and minimize
// buttons and its fades. Content comes from subclasses.
class ChromeWindow : public host::Form
{
public:
    ChromeWindow(Shell &shell, ChromeSpec spec);
    ~ChromeWindow() override;

    static constexpr int kFadeStep = 15;

    // The window's opacity during its fades.
    qint32 FadeAlpha = 0;
    WindowDragRecord &windowDrag() { return *m_windowDrag; }

    host::PictureBox &titleBar();
    // Where a drag may put the window: see chrome::reachable().
    QPointF reachablePlace(QPointF wanted);
    host::PictureBox &closeButton();
    host::PictureBox &minimizeButton();
    host::Timer &fadeIn();
    host::Timer &fadeOut();
    const ChromeSpec &spec() const { return m_spec; }

protected:
    Shell &shell() const { return m_shell; }
    // Content elements, built after the chrome and destroyed with it.
    virtual void createContent(QWidget *surface) { Q_UNUSED(surface); }
    virtual void destroyContent() { }
    // The window's own load handler, after the chrome's first lines.
    virtual void contentLoaded() { }
    virtual void fadeInEnded() { }
    // Runs before the window unloads at the end of its fade-out.
    virtual void fadeOutEnded() { }
    // Left button on the close button; default starts the fade-out.
    virtual void closePressed();

private:
    struct Elements;
    void createElements(QWidget *surface) final;
    void destroyElements() final;
    void loaded() final;
    void fadeInTick();
    void fadeOutTick();
    Elements &elements();

    Shell &m_shell;
    ChromeSpec m_spec;
    std::unique_ptr<Elements> m_e;
    std::unique_ptr<WindowDragRecord> m_windowDrag;
};

// A chrome window whose content elements live in one struct E, built from
// the surface and the shell; c() loads the window first.
template<class E>
class ChromeWindowOf : public ChromeWindow
{
public:
    using ChromeWindow::ChromeWindow;

protected:
    friend struct ::Inspect;
    // The window's own content: other windows call its methods instead.
    E &c()
    {
        load();
        return *m_c;
    }
    void createContent(QWidget *surface) final
    {
        m_c = std::make_unique<E>(surface, shell());
        wireContent(*m_c);
    }
    void destroyContent() final { m_c.reset(); }
    // Connects the handlers of a fresh element set.
    virtual void wireContent(E &) { }

private:
    std::unique_ptr<E> m_c;
};
